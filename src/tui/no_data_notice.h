#pragma once

// The "no information entered" box shown by an operation the status refuses;
// returns after one key and restores nothing.
void showNoDataNotice();
