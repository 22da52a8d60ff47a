#pragma once

namespace pawpath {

// Gives kel::Finger's hit look-ups (HitY, HitPlane without a camera) the render's main camera: the ray
// through a screen point of the enabled camera tagged "MainCamera", or none while there is no such camera.
void InstallMainCameraRays();

}  // namespace pawpath
