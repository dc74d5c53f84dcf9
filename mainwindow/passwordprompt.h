// The prompt of the access checks: a new password box, run modally; the box sets the access level.
#pragma once

void RunPasswordBox();
