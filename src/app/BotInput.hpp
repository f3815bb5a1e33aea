#pragma once
// What the autoplay bot may do: exactly what a person holding a controller (or tapping the
// screen) can do. The bot's whole reach into the game goes through this interface, so a test
// can record it and see that nothing else is touched.

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {
class InputSystem;
}

namespace app {

class BotInput {
public:
  virtual ~BotInput() = default;
  // Hold an action down (one of the input bindings' action names).
  virtual void Press(std::string_view action) = 0;
  // Let an action go.
  virtual void Release(std::string_view action) = 0;
  // Push the movement stick: x strafes right, y walks forward, each -1..1.
  virtual void Move(float x, float y) = 0;
  // Push the look stick: x turns right, y looks up, each -1..1 (full deflection turns at the
  // bindings' stick look rate, a human turn rate).
  virtual void Look(float x, float y) = 0;
  // Tap the screen at a point given as shares of its width and height (0..1, y down): a
  // button the bot sees.
  virtual void Tap(float x, float y) = 0;
};

// The bot's input fed into the game's input system as the events of one more controller and
// one more finger, through the same bindings a person's controller uses.
class InputSystemBotInput final : public BotInput {
public:
  // The controller instance id the bot's events carry (far above what SDL hands out).
  static constexpr std::int32_t kBotPadId = 0x7b07;
  // The finger id of the bot's taps.
  static constexpr std::int64_t kBotFingerId = 0x7b07;

  explicit InputSystemBotInput(sp::InputSystem& input) : input_(input) {}
  ~InputSystemBotInput() override;
  void Press(std::string_view action) override;
  void Release(std::string_view action) override;
  void Move(float x, float y) override;
  void Look(float x, float y) override;
  void Tap(float x, float y) override;

private:
  void Send(std::string_view action, bool down);
  sp::InputSystem& input_;
};

} // namespace app
