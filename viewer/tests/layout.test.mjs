// The page's description of the game files' layout (src/format/layout.js) against the C++
// reader's (inspect/read/GameFileLayout.h, printed by print_game_file_layout): the two are
// written apart on purpose, from the format pages, and must give every number alike.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";

import {
  SIGNATURE, HEADER_START, SKELETON, MESH, ANIMATION, POSE_FLOATS, POSE_POSITION_FLOAT,
} from "../src/format/layout.js";

const reader = JSON.parse(execFileSync(process.env.PRINT_GAME_FILE_LAYOUT, { encoding: "utf8" }));

// Every number of the page's description under the reader's name for it.
function pageNumbers() {
  const numbers = { signature: SIGNATURE, "animation.posePosition": 4 * POSE_POSITION_FLOAT };
  const add = (prefix, record) => {
    for (const [name, value] of Object.entries(record)) {
      if (typeof value === "object") add(`${prefix}.${name}`, value);
      else numbers[`${prefix}.${name}`] = value;
    }
  };
  add("header", HEADER_START);
  add("skeleton", SKELETON);
  add("mesh", MESH);
  add("animation", ANIMATION);
  return numbers;
}

test("the page's layout gives every number the reader's gives, and no other", () => {
  assert.deepEqual(pageNumbers(), reader);
});

test("a pose is its quaternion and its position", () => {
  assert.equal(ANIMATION.poseSize, reader["animation.poseSize"]);
  assert.equal(4 * POSE_FLOATS, reader["animation.poseSize"]);
});
