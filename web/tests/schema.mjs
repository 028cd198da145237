// The published schema of the records, compiled by ajv (JSON Schema 2020-12) in strict mode, as a
// developer of another program would compile it: a keyword without the type it applies to, or
// anything else strict mode refuses, fails the compile and so every test that checks a record.
// ajv comes from the npm registry at the version and checksum of web/tests/ajv/ (.ci/run:
// npm ci --prefix build/ajv after copying web/tests/ajv/package*.json there).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const ajvDir = process.env.SKADA_AJV ?? path.join(here, '..', '..', 'build', 'ajv');
const schemaFile = path.join(here, '..', '..', 'schema', 'skada-record.schema.json');

if (!fs.existsSync(path.join(ajvDir, 'node_modules', 'ajv'))) {
  throw new Error(`no ajv in ${ajvDir}: npm ci --prefix build/ajv after copying web/tests/ajv/package*.json there`);
}
const Ajv2020 = createRequire(path.join(ajvDir, 'package.json'))('ajv/dist/2020').default;

export const schema = JSON.parse(fs.readFileSync(schemaFile, 'utf8'));
const ajv = new Ajv2020({ strict: true, allErrors: true });
const validate = ajv.compile(schema);
const definitions = Object.fromEntries(Object.keys(schema.$defs).map((name) => [name,
  ajv.getSchema(`${schema.$id}#/$defs/${name}`)]));

// Whether a value fits the whole schema, or one of its definitions by name.
export function fits(value, definition) {
  const check = definition === undefined ? validate : definitions[definition];
  return { valid: check(value), errors: check.errors };
}

// A record the module or the package gave, held to the schema.
export function assertFitsSchema(record, context = '') {
  assert.ok(validate(record), `${context}: ${ajv.errorsText(validate.errors)}`);
}
