// Dispatches every message waiting in the thread's queue, so the host and the progress
// dialog (its Cancel button) are served in the middle of an export.
#pragma once

void PumpMessages();
