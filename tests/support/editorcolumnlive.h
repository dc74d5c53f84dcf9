// The live settings the editor column's tests build it under: two cameras, two detection positions,
// product detection on with its first position enabled.
#pragma once

class SysParam;

// Resets `live` to those settings and makes it the live record, with two cameras and two positions.
void UseEditorColumnLive(SysParam &live);
