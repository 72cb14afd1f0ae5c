#include "challenge/command_packing.hpp"

#include <array>
#include <cstring>

#include "challenge/range_coder.hpp"

namespace challenge {

namespace {

// A command's kind: its Command and whether it is a release, in 5 bits.
constexpr int kKindBits = 5;
constexpr uint32_t kKinds = 1U << kKindBits;
constexpr uint32_t kNoKind = kKinds - 1;  // the context of the first command
// A wait of w steps is coded as the length n of w + 1 in bits (5 bits), then its lower bits:
// the top few through models of that length, the rest at even odds.
constexpr int kLengthBits = 5;
constexpr int kMaxLength = 21;  // w + 1 < 2^21 covers the longest replay
constexpr int kModelledBits = 3;

uint32_t KindOf(const GameCommand& command) {
    return static_cast<uint32_t>(command.command) * 2U + (command.press == Press::Up ? 1U : 0U);
}

// The models both sides keep, in the same order.
struct Models {
    std::array<std::vector<BitModel>, kKinds> kind;
    std::array<std::vector<BitModel>, kKinds> length;
    std::array<std::vector<BitModel>, kMaxLength + 1> mantissa;
    BitModel inStep;

    Models() {
        for (auto& models : kind)
            models.resize(kKinds);
        for (auto& models : length)
            models.resize(1U << kLengthBits);
        for (auto& models : mantissa)
            models.resize(1U << kModelledBits);
    }
};

int BitLength(uint64_t value) {
    int n = 0;
    while ((value >> static_cast<unsigned>(n + 1)) != 0)
        ++n;
    return n;
}

uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether a game records this command so: every recorded command has a word in the replay
// text, a release only where the text names one.
bool Recordable(uint32_t kind) {
    if (kind / 2U >= static_cast<uint32_t>(kCommandCount)) return false;
    const CommandInfo& info = InfoOf(static_cast<Command>(kind / 2U));
    if (info.word.empty()) return false;
    return kind % 2U == 0 || !info.upWord.empty();
}

}  // namespace

std::vector<uint8_t> PackCommands(const std::vector<ReplayCommand>& commands) {
    RangeEncoder coder;
    Models m;
    uint32_t previous = kNoKind;
    int64_t lastStep = 0;
    for (const ReplayCommand& c : commands) {
        const auto wait = static_cast<uint64_t>(c.step - lastStep) + 1U;
        const int n = BitLength(wait);
        coder.Tree(m.length[previous], kLengthBits, static_cast<uint32_t>(n));
        const int modelled = n < kModelledBits ? n : kModelledBits;
        const auto low = static_cast<uint32_t>(wait & ((uint64_t{1} << n) - 1U));
        coder.Tree(m.mantissa[static_cast<size_t>(n)], modelled,
                   low >> static_cast<unsigned>(n - modelled));
        coder.Direct(low, n - modelled);
        coder.Bit(m.inStep, c.inStep ? 1 : 0);
        const uint32_t kind = KindOf(c.command);
        coder.Tree(m.kind[previous], kKindBits, kind);
        if (InfoOf(c.command.command).setting) coder.Direct(FloatBits(c.command.value), 32);
        previous = kind;
        lastStep = c.step;
    }
    return coder.Finish();
}

std::string UnpackCommands(const std::vector<uint8_t>& bytes, uint64_t count,
                           std::vector<ReplayCommand>& out) {
    RangeDecoder coder(bytes.data(), bytes.size());
    Models m;
    uint32_t previous = kNoKind;
    int64_t lastStep = 0;
    out.clear();
    for (uint64_t i = 0; i < count; ++i) {
        const auto n = static_cast<int>(coder.Tree(m.length[previous], kLengthBits));
        if (n >= kMaxLength) return "a command comes after a wait longer than any replay";
        const int modelled = n < kModelledBits ? n : kModelledBits;
        const uint32_t top = coder.Tree(m.mantissa[static_cast<size_t>(n)], modelled);
        const uint32_t rest = coder.Direct(n - modelled);
        const uint64_t wait = (uint64_t{1} << n) | (uint64_t{top} << (n - modelled)) | rest;
        ReplayCommand c;
        c.step = lastStep + static_cast<int64_t>(wait) - 1;
        c.inStep = coder.Bit(m.inStep) != 0;
        const uint32_t kind = coder.Tree(m.kind[previous], kKindBits);
        if (!Recordable(kind)) return "it holds a command no game records";
        c.command.command = static_cast<Command>(kind / 2U);
        c.command.press = kind % 2U != 0 ? Press::Up : Press::Down;
        if (InfoOf(c.command.command).setting) c.command.value = BitsFloat(coder.Direct(32));
        if (coder.Overrun()) return "its commands end too soon";
        out.push_back(c);
        previous = kind;
        lastStep = c.step;
    }
    return {};
}

}  // namespace challenge
