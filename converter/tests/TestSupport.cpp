// Shared helpers for the converter's tests live in headers; this unit keeps the test
// program's link line stable while test files come and go.
