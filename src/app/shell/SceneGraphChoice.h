#pragma once

// How the windows are drawn. The hardware scene graph (OpenGL) is the only one Qt Multimedia's
// video output draws into; the software scene graph is used where there is no GPU behind
// OpenGL, and the detail sheet then shows decoded frames instead of the player's picture.
namespace SceneGraphChoice {
// Before the first window, with the application object made: OpenGL where a context on a GPU
// can be made and used, the software scene graph otherwise. QT_QUICK_BACKEND and
// QSG_RHI_BACKEND, when set, decide instead.
void apply();
// Whether a VideoOutput draws pictures with the scene graph in use (it draws nothing under
// the software one).
bool drawsVideo();
} // namespace SceneGraphChoice
