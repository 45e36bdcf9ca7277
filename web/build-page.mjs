// Writes the web page's index.html, its manifest and its script into the page's folder,
// from the index's template (index.html.in, with the maker's details already in), the table
// of the roll's fields (tuvek-fields.js, from roll/RollFields.h), the page's texts
// (tuvek-texts.js) and the page's modules. The web build runs it with node:
//
//   node build-page.mjs <index.html.in> <folder> <tuvek.js> <module>...
//
// The script is tuvek.js with the modules it imports (tuvek-core.js, tuvek-fields.js and
// tuvek-texts.js among the modules named) joined into one, so that the browser fetches,
// compiles and links one module before the page can start, not four. Each imported module
// keeps its own scope; its exports become names of the script, which exports them too.
//
// In the template:
//   <!-- the fields -->, <!-- the results -->   the fields with their step buttons, and
//                                              the results, each with its caption
//   <h1 data-text="version"></h1>              the element holds the Czech text "version"
//                                              (the page rewrites it in another language)
//   {{en.noScript}}                            the English text "noScript", written once
//
// Every text is written as HTML text; a key that the table lacks stops the build.

import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [templatePath, folder, ...modulePaths] = process.argv.slice(2);
const kModules = new Map(modulePaths.map((file) => [path.basename(file), file]));
const {kFields, kResults, kPlanFigures, kPlanResults, kPlanModes, kUnits, kLengthNote} =
    await import(pathToFileURL(kModules.get('tuvek-fields.js')));
const {kTexts} = await import(pathToFileURL(kModules.get('tuvek-texts.js')));

// The language that the page is written in; the page itself switches to English where the
// browser asks for it.
const kLanguage = 'cs';
// The window's button face, as in tuvek.css and the template's light theme colour.
const kThemeColour = '#f0f0f0';

function html(text) {
    return String(text)
        .replaceAll('&', '&amp;')
        .replaceAll('<', '&lt;')
        .replaceAll('>', '&gt;')
        .replaceAll('"', '&quot;')
        .replaceAll('\'', '&#39;');
}

function text(language, key) {
    const value = kTexts[language]?.[key];
    if (value === undefined) {
        throw new Error(`${templatePath}: no text "${key}" in ${language}`);
    }
    return value;
}

// A field: its caption, the input with the field's default and typed limit, and its step
// button, the pair of arrows named after the field, which can step once the page's core
// is there (the page enables them then).
function fieldHtml(field) {
    const caption = field.caption[kLanguage];
    return `      <div class="field">
        <label for="Edit${field.id}" id="Caption${field.id}">${html(caption)}</label>
        <div class="entry">
          <input id="Edit${field.id}" value="${html(field.defaultText)}" maxlength="${
        field.typedLimit}" inputmode="decimal"
                 autocomplete="off" spellcheck="false" autocapitalize="off">
          <span class="updown" id="UpDown${field.id}" role="group" aria-label="${
        html(text(kLanguage, 'stepButton') + caption)}">
            <button type="button" class="up" tabindex="-1" aria-disabled="true" data-label="up"></button>
            <button type="button" class="down" tabindex="-1" aria-disabled="true" data-label="down"></button>
          </span>
        </div>
      </div>
`;
}

function resultHtml(result) {
    return `        <dt id="Caption${result.id}">${html(result.caption[kLanguage])}</dt>
        <dd id="Label${result.id}"></dd>
`;
}

// A planning figure in its first unit: its caption, its field (none for the length of the
// web, which only has a unit), its unit's choice where it has a unit of its own, and the
// place for its message. Every row starts hidden: the page shows those of the question.
function planFigureHtml(figure) {
    const unit = figure.units[0] ?? '';
    const caption = figure.captions[unit][kLanguage];
    const labelled = figure.input ? `PlanEdit${figure.id}` : `PlanUnit${figure.id}`;
    const input = figure.input ? `
          <input id="PlanEdit${figure.id}" value="${
                                     html(figure.defaults[unit])}" inputmode="decimal"
                 autocomplete="off" spellcheck="false" autocapitalize="off"
                 aria-describedby="PlanMessage${figure.id}">` :
                                 '';
    const options =
        figure.units.map((id) => `<option value="${html(id)}">${html(kUnits[id].symbol)}</option>`);
    const select = figure.ownUnit ?
        `
          <select id="PlanUnit${figure.id}" aria-label="${
            html(text(kLanguage, 'unitOf') + caption)}">${options.join('')}</select>` :
        '';
    return `      <div class="plan-field" id="PlanRow${figure.id}" hidden>
        <label for="${labelled}" id="PlanCaption${figure.id}">${html(caption)}</label>
        <div class="plan-entry">${input}${select}
        </div>
        <p class="plan-message" id="PlanMessage${figure.id}" aria-live="polite"></p>
      </div>
`;
}

function planResultHtml(result) {
    const caption = Object.values(result.captions)[0][kLanguage];
    return `        <div class="plan-result" id="PlanResult${result.id}" hidden>
          <dt id="PlanResultCaption${result.id}">${html(caption)}</dt>
          <dd id="PlanLabel${result.id}"></dd>
        </div>
`;
}

function planModeHtml(mode, index) {
    return `<option value="${index}">${html(mode.caption[kLanguage])}</option>`;
}

function page(template) {
    return template.replace('<!-- the fields -->\n', kFields.map(fieldHtml).join(''))
        .replace('<!-- the results -->\n', kResults.map(resultHtml).join(''))
        .replace('<!-- the planning questions -->', kPlanModes.map(planModeHtml).join(''))
        .replace('<!-- the planning figures -->\n', kPlanFigures.map(planFigureHtml).join(''))
        .replace('<!-- the planning results -->\n', kPlanResults.map(planResultHtml).join(''))
        .replace('<!-- the note on the length -->', html(kLengthNote[kLanguage]))
        .replace(
            /(<([a-z0-9]+)\b[^>]*\bdata-text="(\w+)"[^>]*>)(<\/\2>)/g,
            (whole, start, tag, key, end) => start + html(text(kLanguage, key)) + end)
        .replace(
            /\bdata-label="(\w+)"/g,
            (whole, key) => `aria-label="${html(text(kLanguage, key))}" ${whole}`)
        .replace(/\{\{(\w+)\.(\w+)\}\}/g, (whole, language, key) => html(text(language, key)));
}

function manifest() {
    return JSON.stringify(
               {
                   id: './',
                   name: 'Tuvek',
                   short_name: 'Tuvek',
                   description: text(kLanguage, 'description'),
                   lang: kLanguage,
                   start_url: './',
                   scope: './',
                   display: 'standalone',
                   background_color: kThemeColour,
                   theme_color: kThemeColour,
                   icons: [
                       {src: 'tuvek-192.png', sizes: '192x192', type: 'image/png'},
                       {src: 'tuvek-512.png', sizes: '512x512', type: 'image/png'},
                       {src: 'tuvek.svg', sizes: 'any', type: 'image/svg+xml'},
                   ],
               },
               null, 2) +
        '\n';
}

// The page's modules import each other by their names, "import {a, b} from './name.js';",
// and export by "export function", "export class" or "export const".
const kImport = /^import \{([^}]*)\} from '\.\/([\w.-]+)';\n/gm;
const kExport = /^export (?:async function|function|class|const) (\w+)/gm;

const kSources = new Map();
for (const [name, file] of kModules) {
    kSources.set(name, await readFile(file, 'utf8'));
}

function exportsOf(name) {
    return [...kSources.get(name).matchAll(kExport)].map((match) => match[1]);
}

// The module `name` after every module it imports, each once, in the order in which they
// must run. An import of a module or a name that is not there stops the build.
function modulesInOrder(name, seen = new Set(), ordered = []) {
    if (!seen.has(name)) {
        seen.add(name);
        const source = kSources.get(name);
        if (source === undefined) {
            throw new Error(`build-page.mjs: no module ${name} among ${[...kModules.keys()]}`);
        }
        for (const [, names, imported] of source.matchAll(kImport)) {
            modulesInOrder(imported, seen, ordered);
            for (const importedName of names.split(',').map((item) => item.trim())) {
                if (!exportsOf(imported).includes(importedName)) {
                    throw new Error(`build-page.mjs: ${name} imports ${importedName}, which ${
                        imported} does not export`);
                }
            }
        }
        ordered.push(name);
    }
    return ordered;
}

// The page's script: the first module at the top level, after each module it imports in a
// scope of its own whose exports become names of the script.
function script(entry) {
    const imported = modulesInOrder(entry).filter((name) => name !== entry);
    const parts = imported.map((name) => {
        const names = exportsOf(name).join(', ');
        const body = kSources.get(name).replace(kImport, '').replace(/^export /gm, '');
        return `// ${name}\nconst {${names}} = (() => {\n${body}\nreturn {${names}};\n})();\n`;
    });
    return `// The page's script, joined by build-page.mjs from ${
            [...imported, entry].join(', ')}.\n\n${parts.join('\n')}\n// ${entry}\n${
        kSources.get(entry).replace(
            kImport, '')}\nexport {${imported.flatMap(exportsOf).join(', ')}};\n`;
}

const index = page(await readFile(templatePath, 'utf8'));
const unfilled = index.match(/<!-- the \w+ -->|\{\{[^}]*\}\}/);
if (unfilled) {
    throw new Error(`${templatePath}: ${unfilled[0]} left unfilled`);
}
await writeFile(path.join(folder, 'index.html'), index);
await writeFile(path.join(folder, 'tuvek.webmanifest'), manifest());
await writeFile(
    path.join(folder, path.basename(modulePaths[0])), script(path.basename(modulePaths[0])));
