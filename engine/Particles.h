// The flower-shaped particle effect: a fountain of textured petals that
// spin out from the emitter, fade and shrink. Runs forever from the moment
// it is added; its random choices come from its own fixed-seed generator, so
// repeated runs look the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

struct Image;

class ParticleFlower : public Node {
public:
    ParticleFlower();
    ~ParticleFlower() override;
    // nullptr when the texture cannot be loaded.
    static std::unique_ptr<ParticleFlower> create(const std::string& textureFile);
    int liveParticles() const { return static_cast<int>(particles_.size()); }

    const char* kind() const override { return "particles"; }
    std::string debugImage() const override { return file_; }
    void draw(DrawContext&, const Affine& world) override;

private:
    struct Particle {
        Vec2 pos, dir;
        float radialAccel, tangentialAccel;
        float life, age, size, spin, angle;
        Color4F color, deltaColor;
    };
    void tick(float dt) override;
    std::shared_ptr<Image> image_;
    std::string file_;
    std::vector<Particle> particles_;
    float emitCarry_ = 0;
    uint32_t rng_ = 0x2545F491u;
    float rnd(); // -1..1
};

} // namespace engine
