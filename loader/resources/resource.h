// Template, control and string ids of Pelmar's resources. Only #defines: the logic includes
// this file on every platform, and the resource compiler reads it with Pelmar.rc.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_PELMAR_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_VIDEO_ALIGNMENT 130
#define IDD_ENVIRONMENT 132
#define IDD_MONITOR_ID 1022

#define IDC_TRY_BUTTON 1000
#define IDC_SETTINGS_BUTTON 1001
#define IDC_ALIGNMENT_BUTTON 1003
#define IDC_ENVIRONMENT_BUTTON 1004
#define IDC_SCREEN_LIST 1004  // in the video alignment dialog
#define IDC_HALVO_DX_EDIT 1005
#define IDC_HALVO_DY_EDIT 1006
#define IDC_OFFSET_X_EDIT 1007
#define IDC_OFFSET_Y_EDIT 1008
#define IDC_LOAD_PROGRESS 1010
#define IDC_LOAD_BUTTON 1011
#define IDC_ENVIRONMENT_LIST 1013
#define IDC_PROMPT_TEXT 1020
#define IDC_PROMPT_PROGRESS 1021

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
