#pragma once
// The Qt GUI application that pictures and fonts need, on the offscreen
// platform, created once per fuzz process.

namespace mapedit::fuzz {

void EnsureOffscreenApp();

} // namespace mapedit::fuzz
