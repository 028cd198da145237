// The published schema under ajv's strict mode: it compiles (schema.mjs), and a whole number is a
// JSON number within -2^53 to 2^53 and a string of its digits beyond it, as the README says,
// exactly at the boundary. The records the module and the package give are checked against it
// where module_test.mjs and fight_test.mjs see them.
//   node schema_test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';

import { fits } from './schema.mjs';

// 2^53 = 9007199254740992; 9007199254740994 is the next double above it, so a number beyond the
// range is written as that.
test('a whole number within 2^53 is a number and beyond it a string of its digits', () => {
  const cases = [
    [0, true], [-1, true], [9007199254740992, true], [-9007199254740992, true],
    [9007199254740994, false], [-9007199254740994, false], [1.5, false],
    ['9007199254740993', true], ['-9007199254740993', true],
    ['9007199254740992', false], ['-9007199254740992', false],
    ['9007199254740999', true], ['9007199254749000', true], ['9100000000000000', true],
    ['9999999999999999', true], ['10000000000000000', true], ['-10000000000000000', true],
    ['123456789012345678901234567890', true],
    ['8999999999999999', false], ['9007099254740999', false], ['1000000000000000', false],
    ['9007199254740991', false], ['42', false], ['-0', false], ['0', false],
    ['09007199254740993', false], ['+9007199254740993', false], ['9007199254740993 ', false],
    [' 9007199254740993', false], ['9007199254740993\n', false], ['1e16', false], ['', false],
  ];
  for (const [value, valid] of cases) {
    assert.equal(fits(value, 'whole').valid, valid, `${JSON.stringify(value)} as a whole number`);
  }
});
