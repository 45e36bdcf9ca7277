// The page's planning section: a question of planning (kPlanModes), the fields of its
// inputs, each figure's unit, and its results, on the same core as the window's mirror
// (RollCore.plan). Every table comes from tuvek-fields.js, so that a new question, figure or
// unit needs nothing here.
//
// Every keystroke in a field, and every change of a choice, asks the core again. A text that
// cannot be read gets its message beside its field and keeps what was typed; a target that
// cannot be met is said in place of the results.

import {kLengthNote, kPlanFigures, kPlanModes, kPlanResults} from './tuvek-fields.js';
import {alertText} from './tuvek-texts.js';

export class PlanningSection {
    // separator() gives the decimal separator in force.
    constructor(document, separator) {
        this.document_ = document;
        this.separator_ = separator;
        this.core_ = null;
        this.language_ = document.documentElement.lang;
        this.reply_ = null;
        const byId = (id) => document.getElementById(id);
        this.section_ = byId('Planning');
        this.mode_ = byId('PlanMode');
        this.pitchForm_ = byId('PlanPitchForm');
        this.pitchChoice_ = byId('PlanPitchChoice');
        this.fieldsBox_ = byId('PlanFields');
        this.resultList_ = byId('PlanResultList');
        this.region_ = byId('PlanResults');
        this.unreached_ = byId('PlanUnreached');
        this.alert_ = byId('PlanAlert');
        this.note_ = byId('PlanNote');
        this.figures_ = new Map(kPlanFigures.map((description) => [description.id, {
                                                     description,
                                                     row: byId('PlanRow' + description.id),
                                                     caption: byId('PlanCaption' + description.id),
                                                     input: byId('PlanEdit' + description.id),
                                                     unit: byId('PlanUnit' + description.id),
                                                     message: byId('PlanMessage' + description.id),
                                                 }]));
        this.results_ =
            new Map(kPlanResults.map((description) => [description.id, {
                                         description,
                                         row: byId('PlanResult' + description.id),
                                         caption: byId('PlanResultCaption' + description.id),
                                         label: byId('PlanLabel' + description.id),
                                     }]));
        // The unit in force of each figure with a unit of its own, as its choice last was.
        this.units_ = new Map();
        for (const {description, input, unit} of this.figures_.values()) {
            input?.addEventListener('input', () => this.recalculate_());
            if (unit) {
                this.units_.set(description.id, unit.value);
                unit.addEventListener('change', () => this.changeUnit_(description.id));
            }
        }
        for (const choice of [this.mode_, this.pitchForm_]) {
            choice.addEventListener('change', () => {
                this.layOut_();
                this.recalculate_();
            });
        }
        this.section_.addEventListener('toggle', () => this.recalculate_());
        this.layOut_();
    }

    // The core is there: the defaults take the separator in force and the section answers.
    start(core) {
        this.core_ = core;
        for (const {description, input} of this.figures_.values()) {
            if (input && input.value === input.defaultValue) {
                input.value =
                    this.defaultText_(description, this.units_.get(description.unitFigure));
            }
        }
        this.recalculate_();
    }

    // The section's texts in `language`: the page's own (data-text) are the page's to write.
    showLanguage(language, texts) {
        this.language_ = language;
        this.texts_ = texts;
        [...this.mode_.options].forEach((option, i) => {
            option.textContent = kPlanModes[i].caption[language];
        });
        for (const figure of this.figures_.values()) {
            this.showCaption_(figure);
        }
        for (const result of this.results_.values()) {
            this.showCaption_(result);
        }
        this.note_.textContent = kLengthNote[language];
        this.showReply_();
    }

    question_() {
        const mode = Number(this.mode_.value);
        const pitchForm = Number(this.pitchForm_.value);
        return {mode, pitchForm, inputs: kPlanModes[mode].inputs[pitchForm]};
    }

    // The question's rows in its order: its inputs, then the figures whose unit its steps
    // and results are in but that it does not read, with their unit's choice alone; its
    // results. The pitch's form is offered where it changes the inputs.
    layOut_() {
        const {mode, inputs} = this.question_();
        const [atOnce, inParts] = kPlanModes[mode].inputs;
        this.pitchChoice_.hidden = atOnce.join() === inParts.join();
        const rows = [...inputs];
        for (const id of [...inputs, ...kPlanModes[mode].results]) {
            const unitFigure =
                (this.figures_.get(id) ?? this.results_.get(id)).description.unitFigure;
            if (unitFigure && !rows.includes(unitFigure)) {
                rows.push(unitFigure);
            }
        }
        for (const figure of this.figures_.values()) {
            figure.row.hidden = !rows.includes(figure.description.id);
            figure.row.classList.toggle('unit-only', !inputs.includes(figure.description.id));
        }
        this.fieldsBox_.append(...rows.map((id) => this.figures_.get(id).row));
        for (const result of this.results_.values()) {
            result.row.hidden = !kPlanModes[mode].results.includes(result.description.id);
        }
        this.resultList_.append(...kPlanModes[mode].results.map((id) => this.results_.get(id).row));
    }

    // A figure's new unit: the captions in it follow, and so does the text of a step in it
    // that still holds its default.
    changeUnit_(id) {
        const before = this.units_.get(id);
        const unit = this.figures_.get(id).unit.value;
        this.units_.set(id, unit);
        for (const figure of this.figures_.values()) {
            const {description, input} = figure;
            if (description.unitFigure !== id) {
                continue;
            }
            this.showCaption_(figure);
            if (!description.ownUnit && input.value === this.defaultText_(description, before)) {
                input.value = this.defaultText_(description, unit);
            }
        }
        for (const result of this.results_.values()) {
            if (result.description.unitFigure === id) {
                this.showCaption_(result);
            }
        }
        this.recalculate_();
    }

    defaultText_(description, unit) {
        return description.defaults[unit ?? ''].replaceAll(',', this.separator_());
    }

    // A figure's or a result's caption in its unit and the language in force, and the name
    // of its unit's choice.
    showCaption_({description, caption, unit}) {
        const text =
            description.captions[this.units_.get(description.unitFigure) ?? ''][this.language_];
        caption.textContent = text;
        if (unit) {
            unit.setAttribute('aria-label', this.texts_.unitOf + text);
        }
    }

    // Only an open section asks the core; the answer is there at once when it opens.
    recalculate_() {
        if (!this.core_ || !this.section_.open) {
            return;
        }
        this.region_.setAttribute('aria-busy', 'true');
        const {mode, pitchForm} = this.question_();
        const figures = [...this.figures_.values()];
        this.reply_ = this.core_.plan(
            mode, pitchForm, figures.map(({input}) => input?.value ?? ''),
            figures.map(({unit}) => unit?.value ?? ''), this.separator_());
        this.showReply_();
        this.region_.setAttribute('aria-busy', 'false');
    }

    showReply_() {
        const reply = this.reply_;
        if (!reply) {
            return;
        }
        const language = this.language_;
        const messages = new Map((reply.messages ?? []).map((message) => [message.id, message]));
        if (reply.figure && !messages.has(reply.figure.id)) {
            messages.set(reply.figure.id, reply.figure);
        }
        for (const {description, input, message} of this.figures_.values()) {
            const text = messages.get(description.id)?.[language] ?? '';
            if (message.textContent !== text) {
                message.textContent = text;
            }
            if (input && text) {
                input.setAttribute('aria-invalid', 'true');
            } else if (input) {
                input.removeAttribute('aria-invalid');
            }
        }
        const {mode} = this.question_();
        kPlanModes[mode].results.forEach((id, i) => {
            const text = reply.results?.[i] ?? '';
            const {label} = this.results_.get(id);
            if (label.textContent !== text) {
                label.textContent = text;
            }
        });
        this.unreached_.textContent = reply.unreached?.[language] ?? '';
        // The core's error or a failure of the module, worded as the window's mirror words it.
        const failure =
            reply.error ?? (reply.fault ? this.texts_.calculationFailed + reply.fault : '');
        const alert = failure ? alertText(failure) : '';
        if (alert !== this.alert_.textContent) {
            this.alert_.replaceChildren(...(alert ? [this.document_.createTextNode(alert)] : []));
        }
    }
}
