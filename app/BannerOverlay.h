#pragma once
// The advertising banner drawn over everything while the advertising package shows one.

namespace engine {
class Advertising;
class Renderer;
class Resources;
} // namespace engine

void drawBanner(engine::Renderer& r, engine::Resources& resources, const engine::Advertising& ads);
