// The web page's own texts, in Czech and in English: everything the page says but the
// captions of the roll's fields and results and of the planning section's questions,
// figures and results and its note (tuvek-fields.js, from roll/RollFields.h and
// roll/planning/PlanningFields.h), the core's messages and the maker's details. The build writes
// the Czech texts into index.html and the manifest (web/build-page.mjs); the page rewrites them
// when it shows another language.
//
// In index.html an element with data-text="key" holds kTexts[language].key, and an
// element with data-label="key" is named by it (aria-label).

export const kTexts = {
    cs: {
        version: 'Tuvek verze 0.8c',
        description: 'Výpočet etiket na roli',
        freeware: 'Freeware',
        phone: 'tel.: ',
        fax: 'fax: ',
        roll: 'Role',
        // The name of a step button is this and its field's caption.
        stepButton: 'Krok: ',
        up: 'nahoru',
        down: 'dolů',
        // The button that shows the page in the other language names it in that language.
        otherLanguage: 'English',
        neverEnds: 'Tloušťka etikety je vůči průměrům role příliš malá, role by nikdy neskončila.',
        // Followed by the reason.
        loadFailed: 'Výpočet se nepodařilo spustit: ',
        calculationFailed: 'Výpočet selhal: ',
        noScript: 'Tuvek počítá přímo v prohlížeči a potřebuje k tomu JavaScript.',
        planning: 'Plánování: kolik etiket, jak velká role',
        question: 'Otázka',
        pitchForm: 'Rozteč',
        pitchAtOnce: 'zadaná přímo',
        labelAndGap: 'délka etikety a mezera',
        // The name of a unit's choice is this and its figure's caption.
        unitOf: 'Jednotka: ',
    },
    en: {
        version: 'Tuvek version 0.8c',
        description: 'Calculation of labels on a roll',
        freeware: 'Freeware',
        phone: 'tel.: ',
        fax: 'fax: ',
        roll: 'Roll',
        stepButton: 'Step: ',
        up: 'up',
        down: 'down',
        otherLanguage: 'Česky',
        neverEnds: 'The label is too thin for the diameters of the roll: the roll would never end.',
        loadFailed: 'The calculation could not be started: ',
        calculationFailed: 'The calculation failed: ',
        noScript: 'Tuvek calculates in the browser and needs JavaScript for it.',
        planning: 'Planning: how many labels, how big a roll',
        question: 'Question',
        pitchForm: 'Pitch',
        pitchAtOnce: 'given at once',
        labelAndGap: 'label length and gap',
        unitOf: 'Unit: ',
    },
};

// The language of the page for the browser's preferred languages: Czech where one of them
// is Czech or Slovak, or where it names none, English otherwise.
//   languageOf(['en-US', 'sk'])   'cs'
//   languageOf(['de-DE'])         'en'
//   languageOf([])                'cs'
export function languageOf(languages) {
    if (languages.length === 0) {
        return 'cs';
    }
    const primary = languages.map((tag) => tag.split('-')[0].toLowerCase());
    return primary.includes('cs') || primary.includes('sk') ? 'cs' : 'en';
}

// The error box's text, as the window words it: the message and a full stop, unless its
// last character is a full stop or comes before one in ASCII (a blank, '!', ',' or '-').
// A message that comes from the core never has one ('Floating point overflow').
export function alertText(message) {
    const ending = message.charCodeAt(message.length - 1);
    return ending > 0x2e ? message + '.' : message;
}

// The other of the page's two languages.
export function otherLanguage(language) { return language === 'cs' ? 'en' : 'cs'; }
