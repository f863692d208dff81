// Resource ids of the plug-in's dialogs and their controls.
#pragma once

#define IDD_EXPORT_OPTIONS 101
#define IDD_PROGRESS 103

#define IDC_PROGRESS_BAR 1001
#define IDC_PROGRESS_CANCEL 1002
#define IDC_STATUS_TEXT 1003
#define IDC_START_FRAME 1004
#define IDC_END_FRAME 1005
#define IDC_FRAME_RATE 1006
#define IDC_SAMPLE_RATE 1007

#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
