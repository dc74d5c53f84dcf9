// The skin pictures the build renders (its working-folder template's ./images), copied into ./images of
// the test's working folder and loaded, as a start in a laid-out folder loads them.
#pragma once

void LoadBuiltSkinPictures();
