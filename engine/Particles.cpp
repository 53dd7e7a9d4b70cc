#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// The look of the effect: petals thrown out in every direction that are
// pulled back toward the centre while drifting sideways, which draws the
// spiral arms of a flower.
constexpr int kMaxParticles = 250;
constexpr float kLife = 4.0f, kLifeVar = 1.0f;
constexpr float kSpeed = 80, kSpeedVar = 10;
constexpr float kRadialAccel = -60, kTangentialAccel = 15;
constexpr float kSize = 30, kSizeVar = 10;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

ParticleFlower::ParticleFlower() {
    setKindDefaults({0.5f, 0.5f});
    setWantsTick(true);
}
ParticleFlower::~ParticleFlower() = default;

std::unique_ptr<ParticleFlower> ParticleFlower::create(const std::string& textureFile, float seconds) {
    auto p = std::make_unique<ParticleFlower>();
    p->seconds_ = std::max(0.f, seconds);
    p->image_ = loadImageFile(textureFile);
    if (!p->image_) return nullptr;
    p->file_ = textureFile;
    return p;
}

float ParticleFlower::rnd() {
    // xorshift32: small, fast and the same on every machine.
    rng_ ^= rng_ << 13;
    // The state must never be 0, because these shifts would then keep it at 0.
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits fit a float exactly. Dividing by half their range gives 0 to 2, shifted to
    // about -1 to 1.
    return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

void ParticleFlower::tick(float dt) {
    // A running effect changes every frame; its end is drawn once more
    // (without petals), and then it asks for no frames at all.
    noteVisualChange();
    elapsed_ += dt;
    // Age and move.
    for (Particle& p : particles_) {
        p.age += dt;
        float r = p.pos.length();
        Vec2 radial = r > 0 ? p.pos / r : Vec2(0, 0);
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.angle += p.spin * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (finished()) {
        setWantsTick(false);
        return;
    }
    // Emit at the rate that keeps the pool full, during the first half of
    // the effect's time.
    if (elapsed_ > seconds_ / 2) return;
    emitCarry_ += dt * kMaxParticles / kLife;
    while (emitCarry_ >= 1) {
        emitCarry_ -= 1;
        if (static_cast<int>(particles_.size()) >= kMaxParticles) continue;
        Particle p;
        float angle = (90 + 360 * rnd()) * kPi / 180;
        float speed = kSpeed + kSpeedVar * rnd();
        p.pos = {0, 0};
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = kRadialAccel;
        p.tangentialAccel = kTangentialAccel;
        // No petal outlives the effect: a late one fades the faster.
        p.life = std::min(std::max(0.1f, kLife + kLifeVar * rnd()), std::max(0.1f, seconds_ - elapsed_));
        p.age = 0;
        p.size = std::max(1.f, kSize + kSizeVar * rnd());
        p.spin = 0;
        p.angle = 0;
        Color4F start(0.5f + 0.5f * rnd(), 0.5f + 0.5f * rnd(), 0.5f + 0.5f * rnd(), 0.5f + 0.5f * rnd());
        Color4F end(0, 0, 0, 1);
        p.color = start;
        p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                        (end.a - start.a) / p.life};
        particles_.push_back(p);
    }
}

void ParticleFlower::draw(DrawContext& ctx, const Affine& world) {
    if (!image_) return;
    Size is = imageSize(*image_);
    if (is.width <= 0 || is.height <= 0) return;
    Affine base = ctx.view * world * Affine::translation(localAnchorPosition().x, localAnchorPosition().y);
    for (const Particle& p : particles_) {
        // The longer side becomes p.size. A 60 x 40 image at size 30 gets s = 0.5 and is shifted
        // by (-15, -10) to centre it.
        float s = p.size / std::max(is.width, is.height);
        Affine m = base * Affine{s, 0, 0, s, p.pos.x - is.width * s / 2, p.pos.y - is.height * s / 2};
        Color4B c = p.color.toColor4B();
        c.a = static_cast<uint8_t>(c.a * opacity() / 255);
        ctx.backend->drawImage(*image_, m, c, true);
    }
}

} // namespace engine
