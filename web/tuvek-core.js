// The roll's calculation and the step of a field, from the core compiled to WebAssembly
// (tuvek.wasm, built from web/RollExports.cpp), and the loop of the workers that calculate
// for the page.
//
// The page imports this file as a module; its workers run the same text, which the page
// fetches once and starts each worker from (a blob), so that starting a worker later needs
// no network. The file therefore imports nothing.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// One of the page's own files, or an error that names it.
export async function fetchFile(url) {
    const response = await fetch(url);
    if (!response.ok) {
        throw new Error(`${url}: ${response.status} ${response.statusText}`);
    }
    return response;
}

// Fetches and compiles the module once; a compiled module can be sent to workers, which
// then only instantiate it.
export async function compileCore(url) {
    return WebAssembly.compile(await (await fetchFile(url)).arrayBuffer());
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

export class RollCore {
    static async create(module) {
        const instance = await WebAssembly.instantiate(module, importsOf(module));
        instance.exports._initialize();
        return new RollCore(instance.exports);
    }

    constructor(exports) { this.exports_ = exports; }

    // The five field texts (outer, inner, thickness, pitch, speed) and the decimal
    // separator give {results: {length, labels, turns, time, neverEnds}} or
    // {error: message}, e.g. {error: 'Floating point overflow'}.
    calculate(texts, separator) {
        const lengths = this.writeInput_(texts);
        const {kind, body} =
            this.readReply_(this.exports_.TuvekCalculate(...lengths, separator.charCodeAt(0)));
        if (kind === 'E') {
            return {error: body};
        }
        const [length, labels, turns, time] = body.split('\t');
        return {results: {length, labels, turns, time, neverEnds: kind === 'I'}};
    }

    // What a step button writes into its field: {text} or {error}.
    //   step('0,12', -0.1, ',')   {text: '0,02'}
    //   step('1E400', 1, ',')     {error: 'Floating point overflow'}
    step(text, step, separator) {
        const [length] = this.writeInput_([text]);
        const {kind, body} =
            this.readReply_(this.exports_.TuvekStep(length, step, separator.charCodeAt(0)));
        return kind === 'E' ? {error: body} : {text: body};
    }

    // The decimal separator for the browser's decimal symbol, by the number texts' rule:
    // the symbol where it is one character that can separate, '.' otherwise.
    //   separatorOf(',')   ','
    //   separatorOf('٫')   '.'  (the Arabic decimal separator)
    separatorOf(decimalSymbol) {
        const [length] = this.writeInput_([decimalSymbol]);
        return String.fromCharCode(this.exports_.TuvekSeparator(length));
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
        const memory = new Uint8Array(this.exports_.memory.buffer);
        const reply = decoder.decode(memory.subarray(address, memory.indexOf(0, address)));
        return {kind: reply[0], body: reply.slice(2)};
    }
}

// In a worker: the page sends the compiled module first, then one request at a time,
//   {id, texts: [outer, inner, thickness, pitch, speed], separator}
// and hears back {id, results} or {id, error}. A request that the page no longer needs is
// not answered: the page ends the whole worker, whatever it is walking, and asks another.
function serveCalculations() {
    let core = null;
    self.onmessage = async ({data}) => {
        if (data.module) {
            core = RollCore.create(data.module);
            return;
        }
        const {id, texts, separator} = data;
        let reply;
        try {
            reply = (await core).calculate(texts, separator);
        } catch (error) {
            reply = {error: String(error.message ?? error)};
        }
        self.postMessage({id, ...reply});
    };
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
    serveCalculations();
}
