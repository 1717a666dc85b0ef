/*
 * Restarting the live preview: whatever streams from the capture window stops, the capture
 * callbacks go, and the preview runs again every 33 ms in the shown capture window. Used after
 * connecting, after a refused format, and by the "Set to preview mode" command.
 */
#ifndef LUMORA_VIDEO_RESTART_PREVIEW_H
#define LUMORA_VIDEO_RESTART_PREVIEW_H

// Always 1.
int RestartPreview();

#endif
