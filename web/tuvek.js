// The page's behaviour: the window's fields, step buttons and results, and the planning
// section after them (tuvek-planning.js), on the core in WebAssembly (tuvek-core.js), in
// Czech or English (tuvek-texts.js), with the service worker that lets it open without a
// network.

import {compileCore, RollCore} from './tuvek-core.js';
import {kDefaultResults, kFields, kResults} from './tuvek-fields.js';
import {PlanningSection} from './tuvek-planning.js';
import {alertText, kTexts, languageOf, otherLanguage} from './tuvek-texts.js';

// A held arrow steps again after this delay, and then at this interval (the repeat of a
// spin box in Qt's styles, which the window's step buttons follow).
const kRepeatDelayMs = 500;
const kRepeatIntervalMs = 150;
// The bounds of a step button's counter: it reports at most this many more presses one
// way than the other, as the window's step buttons do.
const kMaxPosition = 30000;
// The rolls that warm the core up in idle time once it is there. The browser runs a new
// module in its baseline tier and compiles what runs most in its optimizing tier: this many
// rolls of the defaults take about 30 ms and halve the time of the first keys' calculation
// (0.2 to 0.1 ms, measured in headless Chromium).
const kWarmUpRolls = 600;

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

// A step button, the pair of arrows beside a field. A press steps at once; a held arrow
// repeats while the pointer stays on it. It takes no focus: Up, Down, Page Up and Page Down
// in the field press it from the keyboard (press()).
//
// It counts its presses from -kMaxPosition to kMaxPosition: a press that would move the
// counter past a bound does nothing, and a press whose step fails has moved it all the same.
// Its arrows do nothing until it is enabled (they are marked aria-disabled until then).
class UpDown {
    // onStep(direction, pointerType) steps the field by +1 or -1 steps and says whether it
    // could; an error ends a held press.
    constructor(element, onStep) {
        this.element_ = element;
        this.onStep_ = onStep;
        this.enabled_ = false;
        this.position_ = 0;
        this.held_ = null;
        this.timer_ = 0;
        for (const [selector, direction] of [['.up', 1], ['.down', -1]]) {
            this.listen_(element.querySelector(selector), direction);
        }
    }

    enable() {
        this.enabled_ = true;
        for (const arrow of this.element_.querySelectorAll('button')) {
            arrow.removeAttribute('aria-disabled');
        }
    }

    // One press, up (1) or down (-1): false where its step failed.
    press(direction, pointerType) {
        const position = this.position_ + direction;
        if (!this.enabled_ || Math.abs(position) > kMaxPosition) {
            return true;
        }
        this.position_ = position;
        return this.onStep_(direction, pointerType);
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
            if (!this.press(direction, event.pointerType)) {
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
                this.press(direction, '');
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
        if (held.onArrow && !this.press(held.direction, held.pointerType)) {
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

// The page itself: five fields, their step buttons, four results, the alert and the switch
// of the language.
//
// It shows the defaults' results at once where the build has them for the browser's
// decimal symbol (kDefaultResults, from the core), and meanwhile loads the core: what is
// typed before it is there marks the results busy until it answers, and the step buttons
// step once it is there.
class RollPage {
    constructor(document) {
        this.document_ = document;
        this.fields_ =
            kFields.map((description) => ({
                            description,
                            input: document.getElementById('Edit' + description.id),
                            caption: document.getElementById('Caption' + description.id),
                            stepGroup: document.getElementById('UpDown' + description.id),
                        }));
        this.results_ = document.getElementById('Results');
        this.labels_ = kResults.map((description) => ({
                                        description,
                                        label: document.getElementById('Label' + description.id),
                                        caption: document.getElementById('Caption' + description.id)
                                    }));
        this.alert_ = document.getElementById('Alert');
        this.languageSwitch_ = document.getElementById('Language');
        this.separator_ = '';
        this.defaultsWritten_ = false;
        this.completed_ = null;
        this.title_ = '';
        this.core_ = null;
        this.planning_ = new PlanningSection(document, () => this.separator_);

        this.showLanguage_(languageOf(navigator.languages ?? []));
        this.languageSwitch_.hidden = false;
        this.languageSwitch_.addEventListener(
            'click', () => this.showLanguage_(otherLanguage(this.document_.documentElement.lang)));
        // A change of the browser's language changes the separator for the next reading,
        // and rewrites nothing, as a change of the locale does in the window.
        window.addEventListener('languagechange', () => this.readSeparator_());
        for (const field of this.fields_) {
            const {input} = field;
            const upDown = new UpDown(
                field.stepGroup,
                (direction, pointerType) => this.step_(field, direction, pointerType));
            field.upDown = upDown;
            input.addEventListener('input', () => this.recalculate_());
            input.addEventListener('keydown', (event) => {
                const direction = {ArrowUp: 1, PageUp: 1, ArrowDown: -1, PageDown: -1}[event.key];
                if (direction === undefined || event.altKey || event.ctrlKey || event.metaKey ||
                    event.shiftKey || event.isComposing) {
                    return;
                }
                event.preventDefault();
                upDown.press(direction, '');
            });
        }

        const known = kDefaultResults[decimalSymbolOf(navigator.languages ?? [])];
        if (known && this.fields_.every(({input}) => input.value === input.defaultValue)) {
            this.separator_ = known.separator;
            this.writeDefaults_();
            this.show_({results: known.results});
        }
    }

    async start(wasmUrl, serviceWorkerUrl) {
        try {
            this.core_ = new RollCore(await compileCore(wasmUrl));
        } catch (error) {
            this.showAlert_(this.texts_.loadFailed + error.message);
            this.results_.setAttribute('aria-busy', 'false');
            return;
        }
        this.readSeparator_();
        this.writeDefaults_();
        for (const {upDown} of this.fields_) {
            upDown.enable();
        }
        if (this.results_.getAttribute('aria-busy') === 'true') {
            this.show_(this.calculate_());
        }
        this.planning_.start(this.core_);
        this.warmUp_();
        // Once there are results: the worker is for the next opening.
        navigator.serviceWorker?.register(serviceWorkerUrl).catch(() => {});
    }

    warmUp_() {
        if (!window.requestIdleCallback) {
            return;
        }
        const texts = kFields.map((field) => field.defaultText);
        let left = kWarmUpRolls;
        const run = (deadline) => {
            for (; left > 0 && deadline.timeRemaining() > 1; --left) {
                this.core_.calculate(texts, ',');
            }
            if (left > 0) {
                requestIdleCallback(run);
            }
        };
        requestIdleCallback(run);
    }

    readSeparator_() {
        if (this.core_) {
            this.separator_ = this.core_.separatorOf(decimalSymbolOf(navigator.languages ?? []));
        }
    }

    // The defaults are written with a decimal comma; a field that still holds its default
    // shows it with the separator in force. One that the user has changed keeps its text.
    writeDefaults_() {
        if (this.defaultsWritten_) {
            return;
        }
        this.defaultsWritten_ = true;
        for (const {description, input} of this.fields_) {
            if (input.value === input.defaultValue) {
                input.value = description.defaultText.replaceAll(',', this.separator_);
            }
        }
    }

    // The texts of one of the page's languages, its own and the captions of the fields and
    // results; the document's language follows. What the fields hold stays. The document
    // comes in Czech.
    showLanguage_(language) {
        const texts = kTexts[language];
        this.texts_ = texts;
        this.languageSwitch_.lang = otherLanguage(language);
        if (language === this.document_.documentElement.lang) {
            this.planning_.showLanguage(language, texts);
            return;
        }
        this.document_.documentElement.lang = language;
        for (const element of this.document_.querySelectorAll('[data-text]')) {
            element.textContent = texts[element.dataset.text];
        }
        this.planning_.showLanguage(language, texts);
        for (const element of this.document_.querySelectorAll('[data-label]')) {
            element.setAttribute('aria-label', texts[element.dataset.label]);
        }
        for (const {description, caption, stepGroup} of this.fields_) {
            caption.textContent = description.caption[language];
            stepGroup.setAttribute('aria-label', texts.stepButton + description.caption[language]);
        }
        for (const {description, caption} of this.labels_) {
            caption.textContent = description.caption[language];
        }
        this.showNeverEnds_(this.results_.classList.contains('never-ends'));
    }

    // The results are busy until they answer the fields; without the core they wait for it.
    recalculate_() {
        this.results_.setAttribute('aria-busy', 'true');
        if (this.core_) {
            this.show_(this.calculate_());
        }
    }

    calculate_() {
        return this.core_.calculate(this.fields_.map(({input}) => input.value), this.separator_);
    }

    // The step of a step button: the field takes the focus (but not from a touch, which
    // would open the on-screen keyboard) with its text selected, its number plus or minus
    // one step is written back, and the results follow. A number beyond the range of a
    // double leaves the field as it was and shows the alert.
    step_({description, input}, direction, pointerType) {
        if (pointerType !== 'touch' && this.document_.activeElement !== input) {
            input.focus();
            input.select();
        }
        const reply = this.core_.step(input.value, direction * description.step, this.separator_);
        if (reply.text === undefined) {
            this.showFailure_(reply);
            return false;
        }
        if (reply.text !== input.value) {
            input.value = reply.text;
        }
        this.recalculate_();
        return true;
    }

    show_(reply) {
        if (reply.results) {
            this.completed_ = reply.results;
            this.showResults_(reply.results);
            if (this.alert_.firstChild) {
                this.alert_.replaceChildren();
            }
        } else {
            // The last completed results stay, as the window keeps its labels.
            this.showResults_(this.completed_);
            this.showFailure_(reply);
        }
        this.results_.setAttribute('aria-busy', 'false');
    }

    showResults_(results) {
        if (results) {
            this.showTexts_(results.texts, results.neverEnds);
        } else {
            this.showTexts_(kResults.map(() => ''), false);
        }
    }

    // The result texts; "∞" in each, with the tooltip that says why, when the roll never
    // ends.
    showTexts_(texts, neverEnds) {
        this.labels_.forEach(({label}, i) => {
            if (label.textContent !== texts[i]) {
                label.textContent = texts[i];
            }
        });
        this.showNeverEnds_(neverEnds);
    }

    showNeverEnds_(neverEnds) {
        const title = neverEnds ? this.texts_.neverEnds : '';
        if (title === this.title_) {
            return;
        }
        this.title_ = title;
        this.results_.classList.toggle('never-ends', neverEnds);
        for (const {label} of this.labels_) {
            if (title) {
                label.title = title;
            } else {
                label.removeAttribute('title');
            }
        }
    }

    // The core's error as the window shows it, or a failure of the module itself.
    showFailure_({error, fault}) {
        this.showAlert_(error ?? this.texts_.calculationFailed + fault);
    }

    // A new text node each time, so that the same message is announced again.
    showAlert_(message) {
        this.alert_.replaceChildren(this.document_.createTextNode(alertText(message)));
    }
}

new RollPage(document).start(
    new URL('tuvek.wasm', import.meta.url), new URL('service-worker.js', import.meta.url));
