// The roll's calculation and the step of a field, from the core compiled to WebAssembly
// (tuvek.wasm, built from web/RollExports.cpp).
//
// The page calls it on its own thread, after every keystroke: the core settles every roll
// at once (a roll of 9e15 passes, or one that never ends, takes about a millisecond), so a
// worker would only add the wait for its reply.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Fetches and compiles the module; an error names the file.
export async function compileCore(url) {
    const response = await fetch(url);
    if (!response.ok) {
        throw new Error(`${url}: ${response.status} ${response.statusText}`);
    }
    return WebAssembly.compile(await response.arrayBuffer());
}

// What the module may import: the news that its memory grew, which needs nothing (every
// call takes a fresh view of the memory), and the C library's exit, which the core never
// calls. Anything else fails the call that reaches it.
function importsOf(module) {
    const imports = {};
    for (const {module: name, name: field, kind} of WebAssembly.Module.imports(module)) {
        if (kind === 'function') {
            imports[name] ??= {};
            imports[name][field] = field === 'emscripten_notify_memory_growth' ? () => {} : () => {
                throw new WebAssembly.RuntimeError(`tuvek.wasm called ${name}.${field}`);
            };
        }
    }
    return imports;
}

function instantiate(module) {
    const instance = new WebAssembly.Instance(module, importsOf(module));
    instance.exports._initialize();
    return instance.exports;
}

// A field of a planning reply as it was: its backslashes, tabs and line feeds come escaped.
function unescaped(field) {
    return field.replace(/\\(.)/g, (whole, c) => ({t: '\t', n: '\n'})[c] ?? c);
}

export class RollCore {
    // The core of a compiled module (compileCore).
    constructor(module) {
        this.module_ = module;
        this.exports_ = instantiate(module);
    }

    // The field texts, one for each field of the table (outer, inner, thickness, pitch,
    // speed), and the decimal separator
    // give {results: {texts, neverEnds}} with the result texts in the order of the results
    // (length, labels, turns, time), {error: message} for the core's own error, or
    // {fault: message} where the module itself failed (a trap), e.g.
    //   calculate(['200', '20', '0,12', '63', '100'], ',')
    //       {results: {texts: ['258,836', '4108,5', '749,0', '43,14'], neverEnds: false}}
    //   calculate(['1E309', '20', '0,12', '63', '100'], ',')
    //       {error: 'Floating point overflow'}
    calculate(texts, separator) {
        return this.call_(texts, (lengths) => {
            new Uint32Array(
                this.exports_.memory.buffer, this.exports_.TuvekLengths(), lengths.length)
                .set(lengths);
            const {kind, body} =
                this.readReply_(this.exports_.TuvekCalculate(separator.charCodeAt(0)));
            if (kind === 'E') {
                return {error: body};
            }
            return {results: {texts: body.split('\t'), neverEnds: kind === 'I'}};
        });
    }

    // The answer to a planning question: the question's place in kPlanModes, the form of
    // the pitch (0 at once, 1 as the label's length and the gap), a text and a unit for
    // each figure of kPlanFigures (an empty unit for the base unit or a figure without
    // one), and the separator. Gives, with `messages` ([{id, cs, en}], for the mode's
    // inputs that cannot be read as typed), one of {results: [texts]},
    // {unreached: {cs, en}}, {figure: {id, cs, en}} (a figure that the question cannot
    // read), {error} or {fault}, e.g.
    //   plan(0, 0, defaults, units, ',')
    //       {results: ['4108', '4108', '25'], messages: []}
    //   plan(0, 0, defaults with "VedleSebe" '0', units, ',')
    //       {figure: {id: 'VedleSebe', cs: "'0' není celé číslo …", en: …}, messages: [
    //        {id: 'VedleSebe', cs: …, en: …}]}
    plan(mode, pitchForm, texts, units, separator) {
        return this.call_([...texts, ...units], (lengths) => {
            new Uint32Array(
                this.exports_.memory.buffer, this.exports_.TuvekPlanLengths(), lengths.length)
                .set(lengths);
            const address = this.exports_.TuvekPlan(mode, pitchForm, separator.charCodeAt(0));
            const [answer, ...messages] =
                this.readText_(address).split('\n').map((line) => line.split('\t').map(unescaped));
            const reply = {
                messages: messages.map(([, id, cs, en]) => ({id, cs, en})),
            };
            const [kind, ...fields] = answer;
            if (kind === 'A') {
                reply.results = fields;
            } else if (kind === 'U') {
                reply.unreached = {cs: fields[0], en: fields[1]};
            } else if (kind === 'F') {
                reply.figure = {id: fields[0], cs: fields[1], en: fields[2]};
            } else {
                reply.error = fields[0];
            }
            return reply;
        });
    }

    // What a step button writes into its field: {text}, {error} or {fault}.
    //   step('0,12', -0.1, ',')   {text: '0,02'}
    //   step('1E400', 1, ',')     {error: 'Floating point overflow'}
    step(text, step, separator) {
        return this.call_([text], ([length]) => {
            const {kind, body} =
                this.readReply_(this.exports_.TuvekStep(length, step, separator.charCodeAt(0)));
            return kind === 'E' ? {error: body} : {text: body};
        });
    }

    // The decimal separator for the browser's decimal symbol, by the number texts' rule:
    // the symbol where it is one character that can separate, '.' otherwise.
    //   separatorOf(',')   ','
    //   separatorOf('٫')   '.'  (the Arabic decimal separator)
    separatorOf(decimalSymbol) {
        const reply = this.call_(
            [decimalSymbol],
            ([length]) => ({
                separator: String.fromCharCode(this.exports_.TuvekSeparator(length)),
            }));
        return reply.separator ?? '.';
    }

    // Writes the texts into the module's input buffer and makes the call. A trap, or a C++
    // exception that the entry points do not catch (std::bad_alloc), leaves the module's
    // stack and heap as they were at that moment: the call gives {fault} with the reason,
    // and the next one starts on a fresh instance of the module.
    call_(texts, call) {
        try {
            return call(this.writeInput_(texts));
        } catch (error) {
            if (!(error instanceof WebAssembly.RuntimeError ||
                  error instanceof WebAssembly.Exception)) {
                throw error;
            }
            this.exports_ = instantiate(this.module_);
            return {fault: error.message ?? 'uncaught exception'};
        }
    }

    // Writes the texts one after another into the module's input buffer; gives their
    // lengths in bytes.
    writeInput_(texts) {
        const encoded = texts.map((text) => encoder.encode(text));
        const size = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
        const address = this.exports_.TuvekInput(size);
        // Asking for the buffer may have grown the memory: the view is taken afterwards.
        const memory = new Uint8Array(this.exports_.memory.buffer);
        let offset = address;
        for (const bytes of encoded) {
            memory.set(bytes, offset);
            offset += bytes.length;
        }
        return encoded.map((bytes) => bytes.length);
    }

    // A reply is its kind, a tab and its body (web/RollExports.cpp).
    readReply_(address) {
        const reply = this.readText_(address);
        return {kind: reply[0], body: reply.slice(2)};
    }

    readText_(address) {
        const memory = new Uint8Array(this.exports_.memory.buffer);
        return decoder.decode(memory.subarray(address, memory.indexOf(0, address)));
    }
}
