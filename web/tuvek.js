// The page's behaviour: the window's fields, step buttons and results, on the core in
// WebAssembly (tuvek-core.js). The calculation runs on a worker; the steps, which are
// quick, run here.

import {compileCore, fetchFile, RollCore} from './tuvek-core.js';

// The texts that the page shows beside those of index.html, as the window shows them.
const kNeverEndsToolTip =
    'Tloušťka etikety je vůči průměrům role příliš malá, role by nikdy neskončila.';
const kBusyText = 'Počítám…';
const kLoadFailedText = 'Výpočet se nepodařilo spustit: ';

// A calculation that has not answered after this long shows kBusyText in the results.
const kBusyDelayMs = 150;
// A held arrow steps again after this delay, and then at this interval (the repeat of a
// spin box in Qt's styles, which the window's step buttons follow).
const kRepeatDelayMs = 500;
const kRepeatIntervalMs = 150;

// The decimal symbol of the browser's preferred languages, Czech when it names none; the
// core's rule makes the separator of it (RollCore.separatorOf).
//   decimalSymbolOf(['cs-CZ'])         ','
//   decimalSymbolOf(['en-US', 'cs'])   '.'
//   decimalSymbolOf([])                ','
//   decimalSymbolOf(['ar-EG'])         '٫'
export function decimalSymbolOf(languages) {
    let format;
    try {
        format = new Intl.NumberFormat([...languages, 'cs']);
    } catch {
        format = new Intl.NumberFormat('cs');
    }
    const decimal = format.formatToParts(1.5).find((part) => part.type === 'decimal');
    return decimal ? decimal.value : '';
}

// A script's text, fetched once, as a blob that workers start from.
async function blobOf(url) {
    const text = await (await fetchFile(url)).text();
    return URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
}

// The error box's text, as the window words it: the message and a full stop, unless its
// last character is a full stop or comes before one in ASCII (a blank, '!', ',' or '-').
// A message that comes from the core never has one ('Floating point overflow').
function alertText(message) {
    const ending = message.charCodeAt(message.length - 1);
    return ending > 0x2e ? message + '.' : message;
}

// Runs calculations on a worker. A request made while another is under way supersedes it:
// that worker is ended at once, whatever it is walking, and a spare one started in
// advance takes the new request, so no roll ever holds up the next keystroke. Workers
// start from the text of tuvek-core.js, which the page has in memory (workerUrl, a blob).
class Calculator {
    constructor(module, workerUrl, onReply) {
        this.module_ = module;
        this.workerUrl_ = workerUrl;
        this.onReply_ = onReply;
        this.pending_ = 0;
        this.lastId_ = 0;
        this.worker_ = this.startWorker_();
        this.spare_ = this.startWorker_();
    }

    request(texts, separator) {
        if (this.pending_ !== 0) {
            this.worker_.terminate();
            this.worker_ = this.spare_;
            this.spare_ = this.startWorker_();
        }
        this.pending_ = ++this.lastId_;
        this.worker_.postMessage({id: this.pending_, texts, separator});
    }

    startWorker_() {
        const worker = new Worker(this.workerUrl_, {type: 'module'});
        worker.onmessage = ({data}) => this.receive_(worker, data);
        worker.onerror = (event) => {
            event.preventDefault();
            this.receive_(
                worker, {id: this.pending_, error: kLoadFailedText + (event.message ?? 'worker')});
        };
        worker.postMessage({module: this.module_});
        return worker;
    }

    receive_(worker, reply) {
        if (worker !== this.worker_ || reply.id !== this.pending_) {
            return;
        }
        this.pending_ = 0;
        this.onReply_(reply);
    }
}

// A step button, the pair of arrows beside a field. A press steps at once; a held arrow
// repeats while the pointer stays on it. It takes no focus: Up, Down, Page Up and Page Down
// in the field press it from the keyboard.
class UpDown {
    // onStep(direction, pointerType) steps the field by +1 or -1 steps and says whether it
    // could; an error ends a held press.
    constructor(element, onStep) {
        this.onStep_ = onStep;
        this.held_ = null;
        this.timer_ = 0;
        for (const [selector, direction] of [['.up', 1], ['.down', -1]]) {
            this.listen_(element.querySelector(selector), direction);
        }
    }

    listen_(arrow, direction) {
        arrow.addEventListener('pointerdown', (event) => {
            if (event.button !== 0 || this.held_) {
                return;
            }
            // The arrow takes neither the focus nor a text selection; the step gives the
            // field the focus.
            event.preventDefault();
            arrow.setPointerCapture(event.pointerId);
            this.held_ = {
                arrow,
                direction,
                pointerId: event.pointerId,
                pointerType: event.pointerType,
                onArrow: true,
            };
            arrow.classList.add('pressed');
            this.timer_ = setTimeout(() => this.repeat_(), kRepeatDelayMs);
            if (!this.onStep_(direction, event.pointerType)) {
                this.release_();
            }
        });
        arrow.addEventListener('pointermove', (event) => {
            const held = this.held_;
            if (!held || held.arrow !== arrow || held.pointerId !== event.pointerId) {
                return;
            }
            const box = arrow.getBoundingClientRect();
            held.onArrow = event.clientX >= box.left && event.clientX < box.right &&
                event.clientY >= box.top && event.clientY < box.bottom;
            arrow.classList.toggle('pressed', held.onArrow);
        });
        for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
            arrow.addEventListener(type, (event) => {
                if (this.held_ && this.held_.pointerId === event.pointerId) {
                    this.release_();
                }
            });
        }
        // A click without a pointer press: a screen reader's, or the keyboard's on an arrow
        // that was given the focus some other way.
        arrow.addEventListener('click', (event) => {
            if (event.detail === 0) {
                this.onStep_(direction, '');
            }
        });
        // A long touch on an arrow is a held press, not a request for a menu.
        arrow.addEventListener('contextmenu', (event) => event.preventDefault());
    }

    repeat_() {
        const held = this.held_;
        if (!held) {
            return;
        }
        this.timer_ = setTimeout(() => this.repeat_(), kRepeatIntervalMs);
        if (held.onArrow && !this.onStep_(held.direction, held.pointerType)) {
            this.release_();
        }
    }

    release_() {
        clearTimeout(this.timer_);
        if (this.held_) {
            this.held_.arrow.classList.remove('pressed');
            this.held_ = null;
        }
    }
}

// The page itself: five fields, their step buttons, four results and the alert.
class RollPage {
    constructor(document) {
        this.fields_ = [...document.querySelectorAll('.field input')];
        this.results_ = document.getElementById('Results');
        this.labels_ = ['LabelDelka', 'LabelEtiket', 'LabelOtacek', 'LabelCas'].map(
            (id) => document.getElementById(id));
        this.alert_ = document.getElementById('Alert');
        this.separator_ = '';
        this.completed_ = null;
        this.busyTimer_ = 0;
        this.core_ = null;
        this.calculator_ = null;

        // A change of the browser's language changes the separator for the next reading,
        // and rewrites nothing, as a change of the locale does in the window.
        window.addEventListener('languagechange', () => this.readSeparator_());
        for (const field of this.fields_) {
            new UpDown(
                field.parentElement.querySelector('.updown'),
                (direction, pointerType) => this.step_(field, direction, pointerType));
            field.addEventListener('input', () => this.recalculate_());
            field.addEventListener('keydown', (event) => {
                const direction = {ArrowUp: 1, PageUp: 1, ArrowDown: -1, PageDown: -1}[event.key];
                if (direction === undefined || event.altKey || event.ctrlKey || event.metaKey ||
                    event.shiftKey || event.isComposing) {
                    return;
                }
                event.preventDefault();
                this.step_(field, direction, '');
            });
        }
    }

    async start(wasmUrl, coreUrl) {
        try {
            const [module, workerUrl] = await Promise.all([compileCore(wasmUrl), blobOf(coreUrl)]);
            this.core_ = await RollCore.create(module);
            this.readSeparator_();
            this.calculator_ = new Calculator(module, workerUrl, (reply) => this.show_(reply));
        } catch (error) {
            this.showAlert_(kLoadFailedText + error.message);
            this.results_.setAttribute('aria-busy', 'false');
            return;
        }
        this.recalculate_();
    }

    readSeparator_() {
        if (this.core_) {
            this.separator_ = this.core_.separatorOf(decimalSymbolOf(navigator.languages ?? []));
        }
    }

    recalculate_() {
        if (!this.calculator_) {
            return;  // the first calculation, once the core is there, reads the fields anyway
        }
        this.results_.setAttribute('aria-busy', 'true');
        clearTimeout(this.busyTimer_);
        this.busyTimer_ =
            setTimeout(() => this.showTexts_(Array(4).fill(kBusyText), false), kBusyDelayMs);
        this.calculator_.request(this.fields_.map((field) => field.value), this.separator_);
    }

    // The step of a step button: the field takes the focus (but not from a touch, which
    // would open the on-screen keyboard) with its text selected, its number plus or minus
    // one step is written back, and the results follow. A number beyond the range of a
    // double leaves the field as it was and shows the alert.
    step_(field, direction, pointerType) {
        if (!this.core_) {
            return true;
        }
        if (pointerType !== 'touch' && document.activeElement !== field) {
            field.focus();
            field.select();
        }
        const reply =
            this.core_.step(field.value, direction * Number(field.dataset.step), this.separator_);
        if (reply.error !== undefined) {
            this.showAlert_(reply.error);
            return false;
        }
        if (reply.text !== field.value) {
            field.value = reply.text;
        }
        this.recalculate_();
        return true;
    }

    show_({results, error}) {
        clearTimeout(this.busyTimer_);
        if (error !== undefined) {
            // The last completed results stay, as the window keeps its labels.
            this.showResults_(this.completed_);
            this.showAlert_(error);
        } else {
            this.completed_ = results;
            this.showResults_(results);
            this.alert_.replaceChildren();
        }
        this.results_.setAttribute('aria-busy', 'false');
    }

    showResults_(results) {
        if (!results) {
            this.showTexts_(['', '', '', ''], false);
            return;
        }
        this.showTexts_(
            [results.length, results.labels, results.turns, results.time], results.neverEnds);
    }

    // The four texts; "∞" four times, with the tooltip that says why, when the roll never
    // ends.
    showTexts_(texts, neverEnds) {
        this.results_.classList.toggle('never-ends', neverEnds);
        this.labels_.forEach((label, i) => {
            if (label.textContent !== texts[i]) {
                label.textContent = texts[i];
            }
            if (neverEnds) {
                label.title = kNeverEndsToolTip;
            } else {
                label.removeAttribute('title');
            }
        });
    }

    // A new text node each time, so that the same message is announced again.
    showAlert_(message) {
        this.alert_.replaceChildren(document.createTextNode(alertText(message)));
    }
}

new RollPage(document).start(
    new URL('tuvek.wasm', import.meta.url), new URL('tuvek-core.js', import.meta.url));
