// The flower-shaped particle effect: a fountain of textured petals that
// spin out from the emitter, fade and shrink. It runs for the seconds it is
// given from the moment it is added: petals come out during the first half
// of that time, each lives at most until the time is over, and then the
// effect is still (nothing drawn, no more frames asked for). Its random
// choices come from its own fixed-seed generator, so repeated runs look the
// same.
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
    static std::unique_ptr<ParticleFlower> create(const std::string& textureFile, float seconds);
    int liveParticles() const { return static_cast<int>(particles_.size()); }
    // The effect's time is over and its last petal gone.
    bool finished() const { return elapsed_ >= seconds_ && particles_.empty(); }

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
    float seconds_ = 0, elapsed_ = 0;
    uint32_t rng_ = 0x2545F491u;
    float rnd(); // -1..1
};

} // namespace engine
