// SPDX-License-Identifier: MIT
// The wheel: its slots and hub texts, the spin, and the drawn wheels of both editions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/display.h"
#include "game/run_drawing.h"
#include "game/wheel.h"
#include "support/test_backend.h"

namespace sw {
namespace {

TEST(WheelSlotsTest, SpecialSlotsOfEachRound) {
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    int bankrupt = 0, lose_turn = 0, free_spin = 0;
    for (int slot = 1; slot <= kWheelSlots; ++slot) {
      const std::int16_t v = Wheel::slotValue(round, slot);
      bankrupt += v == slot::Bankrupt;
      lose_turn += v == slot::LoseTurn;
      free_spin += v == slot::FreeSpin;
      if (v > slot::FreeSpin) {
        EXPECT_GE(v, 100);
        EXPECT_LE(v, 5000);
        EXPECT_EQ(v % 50, 0);
      }
    }
    EXPECT_EQ(Wheel::slotValue(round, 1), slot::Bankrupt);
    EXPECT_EQ(bankrupt, round <= 2 ? 1 : 2);
    EXPECT_EQ(free_spin, round <= 2 ? 1 : 0);
    EXPECT_EQ(lose_turn, 1);
  }
  EXPECT_EQ(Wheel::slotValue(1, 11), slot::FreeSpin);
  EXPECT_EQ(Wheel::slotValue(2, 6), 2500);
  EXPECT_EQ(Wheel::slotValue(3, 23), 3500);
  EXPECT_EQ(Wheel::slotValue(5, 20), 200);  // the one slot where rounds 4 and 5 differ
  EXPECT_EQ(Wheel::slotValue(4, 20), 250);
  EXPECT_EQ(Wheel::slotValue(5, 24), 1500);
  for (auto [round, slot] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 25}})
    EXPECT_THROW(Wheel::slotValue(round, slot), std::out_of_range);
}

TEST(WheelSlotsTest, HubTextsOfBothEditions) {
  struct Case {
    const Edition* edition;
    std::int16_t value;
    const char* text;
  };
  const Case cases[] = {
      {&spinwordEdition(), slot::Bankrupt, " BANKRUPT "},
      {&spinwordEdition(), slot::LoseTurn, " LOSE TURN"},
      {&spinwordEdition(), slot::FreeSpin, " FREE SPIN"},
      {&spinwordEdition(), 750, "  $  750  "},
      {&spinwordEdition(), 2500, "  $ 2500  "},
      {&spinwordEdition(), 5000, "  $ 5000  "},
      {&turnwordEdition(), slot::Bankrupt, " BANKRUPT "},
      {&turnwordEdition(), slot::FreeSpin, " FREE SPIN"},
      {&turnwordEdition(), 750, "    $750  "},
      {&turnwordEdition(), 1500, "   $1500  "},
      {&turnwordEdition(), 100, "    $100  "},
  };
  for (const Case& c : cases) {
    test::TestDisplay t(c.edition->screen);
    Wheel wheel(t.display, *c.edition);
    EXPECT_EQ(wheel.hubText(c.value), c.text) << c.edition->name << " " << c.value;
  }
}

TEST(WheelSpinTest, StepsRoundHalvesToEven) {
  struct Case {
    double twelfths;  // u x 12
    int steps;
  };
  const Case cases[] = {{0, 18},    {0.49, 18}, {0.5, 18},  {0.51, 19}, {1.5, 20},
                        {2.5, 20},  {3.5, 22},  {10.5, 28}, {11.5, 30}, {11.99, 30}};
  for (const Case& c : cases) {
    const double u = c.twelfths / 12.0;
    ASSERT_EQ(u * 12.0, c.twelfths) << "the case must hit its half exactly";
    EXPECT_EQ(Wheel::stepsFor(u), c.steps) << c.twelfths;
  }
}

// A display whose next random number gives a spin of the wanted steps.
void seedForSteps(Display& display, int steps) {
  for (int seed = 0; seed < 100000; ++seed) {
    display.seedRandom(seed);
    if (Wheel::stepsFor(display.random()) == steps) {
      display.seedRandom(seed);
      return;
    }
  }
  FAIL() << "no seed gives " << steps << " steps";
}

std::string hubCells(const Display& display, const Edition& edition) {
  const Page& page = display.page(display.writtenPage());
  const Place hub = edition.hubAt;
  std::string text;
  for (int col = hub.col; col < hub.col + 10; ++col) text += static_cast<char>(page.cell(hub.row, col).ch);
  return text;
}

TEST(WheelSpinTest, SpinsLandAndMoveThePosition) {
  struct Case {
    int round, start, steps;
    std::int16_t landed;
    std::int16_t positionAfter;
    const char* hub;
  };
  const Case cases[] = {
      // Shows slots 1 to 19: BANKRUPT, FREE SPIN and LOSE TURN each move it by 18.
      {1, 0, 18, 250, (3 * 18) % 12, "  $  250  "},
      // Slots 1 to 24 and 1 to 7: slot 1 counts twice.
      {1, 0, 30, 500, (4 * 30) % 12, "  $  500  "},
      // Slots 12 to 24 and 1 to 11, landing on FREE SPIN.
      {1, 11, 23, slot::FreeSpin, (11 + 3 * 23) % 12, " FREE SPIN"},
      // Slots 6 to 24 and 1, 2 of round 3: its two BANKRUPT slots.
      {3, 5, 20, 250, (5 + 2 * 20) % 12, "  $  250  "},
      // Slots 10 to 24 and 1 to 9 of round 4: LOSE TURN first.
      {4, 9, 23, 350, (9 + 3 * 23) % 12, "  $  350  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "round " << c.round << " from " << c.start << " by "
                                    << c.steps);
    test::TestDisplay t(spinwordEdition().screen);
    t.display.graphicsMode();
    t.display.clear();
    Wheel wheel(t.display, spinwordEdition());
    wheel.setPosition(static_cast<std::int16_t>(c.start));
    seedForSteps(t.display, c.steps);
    EXPECT_EQ(wheel.spin(c.round, true), c.landed);
    EXPECT_EQ(wheel.position(), c.positionAfter);
    EXPECT_EQ(hubCells(t.display, spinwordEdition()), c.hub);

    std::vector<int> sets;
    for (int i = c.start; i <= c.start + c.steps; ++i) sets.push_back(i % 5 + 1);
    EXPECT_EQ(t.backend.paletteSets, sets);
    EXPECT_EQ(t.display.paletteSetInForce(), sets.back());
    EXPECT_EQ(t.backend.sounds, std::vector<std::string>(sets.size(), "click"));
    EXPECT_NEAR(t.backend.waitedSeconds, static_cast<double>(sets.size()) * kSpinStepSeconds, 1e-9);
  }
}

TEST(WheelSpinTest, SilentSpinAndHubOfTheTwoPageEdition) {
  test::TestDisplay t(turnwordEdition().screen);
  t.display.graphicsMode(1, 1);
  t.display.clear();
  t.display.setColor(14, 0);
  Wheel wheel(t.display, turnwordEdition());
  seedForSteps(t.display, 18);
  EXPECT_EQ(wheel.spin(2, false), 250);
  EXPECT_TRUE(t.backend.sounds.empty());
  EXPECT_EQ(hubCells(t.display, turnwordEdition()), "    $250  ");
  const Page& page = t.display.page(1);
  EXPECT_EQ(page.cell(13, 40).fg, 14);  // the hub is printed in the colour in force
  EXPECT_EQ(t.display.cursorRow(), 13);
  EXPECT_EQ(t.display.cursorCol(), 46);  // no line end

  // The position carries into the next spin (and across games: the wheel keeps it).
  const std::int16_t after_first = wheel.position();
  EXPECT_EQ(after_first, (3 * 18) % 12);
  seedForSteps(t.display, 24);
  t.backend.paletteSets.clear();
  wheel.spin(2, false);
  EXPECT_EQ(t.backend.paletteSets.front(), after_first % 5 + 1);
  EXPECT_EQ(t.backend.paletteSets.size(), 25u);

  // A round that does not exist is refused before the wheel moves.
  t.backend.paletteSets.clear();
  const std::int16_t before = wheel.position();
  EXPECT_THROW(wheel.spin(6, true), std::out_of_range);
  EXPECT_TRUE(t.backend.paletteSets.empty());
  EXPECT_EQ(wheel.position(), before);
}

// A back end that notes the clock at each palette change.
class TimedPaletteBackend : public test::TestBackend {
 public:
  void paletteSetApplied(int set) override {
    TestBackend::paletteSetApplied(set);
    changedAt.push_back(clockSeconds);
  }
  std::vector<double> changedAt;
};

// Calmer colours: spins of the shortest, a middling and the longest step counts, one after
// the other, change the colours at most three times in any second of the clock (across the
// spins too), end on the colours of the usual spin, and keep its clicks, pace, hub and result.
TEST(WheelSpinTest, CalmerColoursAtMostThreeASecondWithTheSameSpin) {
  struct Spin {
    int round, steps;
  };
  const Spin spins[] = {{1, 18}, {1, 30}, {3, 23}, {4, 18}, {5, 24}};
  struct Result {
    std::vector<std::int16_t> landed, positions;
    std::vector<std::string> hubs;
    std::vector<int> lastSets;
    std::vector<double> changedAt;
    std::vector<std::string> sounds;
    double seconds = 0;
  };
  const auto play = [&](bool calm) {
    TimedPaletteBackend backend;
    Display display(spinwordEdition().screen, backend);
    display.graphicsMode();
    display.clear();
    Wheel wheel(display, spinwordEdition());
    wheel.setReduceFlashing(calm);
    Result r;
    const double start = backend.clockSeconds;
    for (const Spin& s : spins) {
      seedForSteps(display, s.steps);
      r.landed.push_back(wheel.spin(s.round, true));
      r.positions.push_back(wheel.position());
      r.hubs.push_back(hubCells(display, spinwordEdition()));
      r.lastSets.push_back(display.paletteSetInForce());
    }
    r.changedAt = backend.changedAt;
    r.sounds = backend.sounds;
    r.seconds = backend.clockSeconds - start;
    return r;
  };
  const Result usual = play(false);
  const Result calm = play(true);
  EXPECT_EQ(calm.landed, usual.landed);
  EXPECT_EQ(calm.positions, usual.positions);
  EXPECT_EQ(calm.hubs, usual.hubs);
  EXPECT_EQ(calm.lastSets, usual.lastSets);
  EXPECT_EQ(calm.sounds, usual.sounds);
  EXPECT_NEAR(calm.seconds, usual.seconds, 1e-9);
  // The usual spin changes at every step, faster than three a second.
  ASSERT_GE(usual.changedAt.size(), 4u);
  EXPECT_LT(usual.changedAt[3] - usual.changedAt[0], 1.0);
  // Calmer: any four changes in a row span more than a second; each spin still turns.
  ASSERT_GE(calm.changedAt.size(), 3 * std::size(spins));
  for (std::size_t i = 3; i < calm.changedAt.size(); ++i)
    EXPECT_GT(calm.changedAt[i] - calm.changedAt[i - 3], 1.0) << "change " << i;
  for (std::size_t i = 1; i < calm.changedAt.size(); ++i)
    EXPECT_GE(calm.changedAt[i] - calm.changedAt[i - 1], 1.0 / 3 - 1e-9) << "change " << i;
}

// ---- The drawn wheels ----

struct WheelGeometry {
  const Edition& (*edition)();
  int hubPx;   // inside this the hub is green
  int innerPx, rimPx;  // the wedges lie between
  std::array<int, 3> ringsPx;  // attributes 1, 3, 1
};

constexpr WheelGeometry kSpinwordWheel{&spinwordEdition, 52, 56, 140, {142, 143, 144}};
constexpr WheelGeometry kTurnwordWheel{&turnwordEdition, 52, 56, 150, {152, 153, 154}};

class DrawnWheel {
 public:
  explicit DrawnWheel(const WheelGeometry& g)
      : g_(g), e_(g.edition()), t_(e_.screen), wheel_(t_.display, e_) {
    Display& d = t_.display;
    if (e_.buildsBoardBehindSetUp) {
      d.graphicsMode(1, 0);
      d.setColor(2, 0);
    } else {
      d.graphicsMode();
    }
    d.clear();
    d.setPaletteSet(1);
    wheel_.draw();
  }
  int at(int x, int y) const {
    const Page& p = t_.display.page(t_.display.writtenPage());
    if (x < 0 || y < 0 || x >= p.widthPx || y >= p.heightPx) return -1;
    return p.pixels[static_cast<std::size_t>(y * p.widthPx + x)];
  }
  // A point at screen angle `deg` (counterclockwise from right) and radius `r` (pixels
  // across; the height follows the pixel aspect).
  int polar(double deg, double r) const {
    const double a = deg * std::numbers::pi / 180.0;
    return at(cx() + static_cast<int>(std::lround(r * std::cos(a))),
              cy() - static_cast<int>(std::lround(r * std::sin(a) * e_.screen.pixelAspect)));
  }
  // The radius of a pixel in the same measure.
  double radiusOf(int x, int y) const {
    const double dx = x - cx();
    const double dy = (y - cy()) / e_.screen.pixelAspect;
    return std::sqrt(dx * dx + dy * dy);
  }
  int cx() const { return e_.wheelCentre.x; }
  int cy() const { return e_.wheelCentre.y; }
  int width() const { return e_.screen.widthPx; }
  int height() const { return e_.screen.heightPx; }
  const Edition& edition() const { return e_; }
  Display& display() { return t_.display; }

 private:
  const WheelGeometry& g_;
  const Edition& e_;
  test::TestDisplay t_;
  Wheel wheel_;
};

class DrawnWheelTest : public testing::TestWithParam<const WheelGeometry*> {};

TEST_P(DrawnWheelTest, WedgesHubAndRings) {
  const WheelGeometry& g = *GetParam();
  DrawnWheel w(g);
  for (int k = 0; k < kWheelSlots; ++k) {
    const double from = 90.0 + 15.0 * k;
    for (double da : {3.5, 7.5, 11.5})
      for (double r : {g.innerPx + 18.0, (g.innerPx + g.rimPx) / 2.0, g.rimPx - 10.0})
        ASSERT_EQ(w.polar(from + da, r), 3 + k % 5) << "wedge " << k << " at " << da << ", " << r;
  }
  for (double deg = 0; deg < 360; deg += 10)
    for (double r : {10.0, 30.0, static_cast<double>(g.hubPx) - 2})
      ASSERT_EQ(w.polar(deg, r), 2) << "hub at " << deg << ", " << r;
  for (int side : {1, -1}) {
    EXPECT_EQ(w.at(w.cx() + side * g.rimPx, w.cy()), 2);
    EXPECT_EQ(w.at(w.cx() + side * g.ringsPx[0], w.cy()), 1);
    EXPECT_EQ(w.at(w.cx() + side * g.ringsPx[1], w.cy()), 3);
    EXPECT_EQ(w.at(w.cx() + side * g.ringsPx[2], w.cy()), 1);
    EXPECT_EQ(w.at(w.cx() + side * (g.ringsPx[2] + 3), w.cy()), 2);  // the play area
  }
}

TEST_P(DrawnWheelTest, WheelIsClosed) {
  const WheelGeometry& g = *GetParam();
  DrawnWheel w(g);
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      const int a = w.at(x, y);
      if (a < 3 || a > 7) continue;
      const double r = w.radiusOf(x, y);
      // The wheel colours stay between the hub and the rim; attribute 3 is also a ring.
      ASSERT_GT(r, g.hubPx) << x << "," << y << " has " << a;
      ASSERT_LT(r, (a == 3 ? g.ringsPx[1] : g.rimPx) + 1.5) << x << "," << y << " has " << a;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DrawnWheelTest,
                         testing::Values(&kSpinwordWheel, &kTurnwordWheel),
                         [](const auto& test_info) { return test_info.param->edition().name; });

TEST(DrawnWheelSectionsTest, FansOfTheOnePageEdition) {
  DrawnWheel w(kSpinwordWheel);
  EXPECT_EQ(w.at(500, 30), 8);
  EXPECT_EQ(w.at(320, 30), 13);
  EXPECT_EQ(w.at(150, 30), 11);
  EXPECT_EQ(w.at(320, 1), 2);   // the fans' tops lie at y = 3 to 5
  EXPECT_EQ(w.at(600, 30), 2);  // outside the outer fans
  EXPECT_EQ(w.at(40, 30), 2);
  EXPECT_EQ(w.at(20, 300), 2);
  EXPECT_EQ(w.at(320, 366), 2);  // the play area ends with text row 23
  EXPECT_EQ(w.at(320, 367), 0);
  // Each fan keeps to its side of the wheel and stays above it.
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      const int a = w.at(x, y);
      if (a != 8 && a != 11 && a != 13) continue;
      if (x == w.cx() && y == w.cy()) continue;  // placing the pen marks the centre pixel
      ASSERT_LT(y, w.cy()) << x << "," << y;
      const bool on_its_side = a == 8 ? x > 320 + 50 : a == 11 ? x < 320 - 50 : x > 190 && x < 450;
      ASSERT_TRUE(on_its_side) << x << "," << y << " has " << a;
    }
  }
}

TEST(DrawnWheelSectionsTest, SectionsAndFrameShapesOfTheTwoPageEdition) {
  DrawnWheel w(kTurnwordWheel);
  EXPECT_EQ(w.display().shownPage(), 0);  // drawn out of sight
  EXPECT_EQ(w.at(480, 40), 8);
  EXPECT_EQ(w.at(320, 30), 13);
  EXPECT_EQ(w.at(160, 40), 11);
  EXPECT_EQ(w.at(20, 300), 2);
  EXPECT_EQ(w.at(620, 10), 2);
  EXPECT_EQ(w.at(w.cx() + 151, w.cy()), 0);  // the black gap between rim and rings
  EXPECT_EQ(w.polar(0, 55), 11);  // the ring inside the hub's edge
  EXPECT_EQ(w.polar(180, 55), 11);
  EXPECT_EQ(w.polar(10, 165), 2);  // the sections stand on the arcs from 30 to 150 degrees
  EXPECT_EQ(w.polar(50, 165), 8);
  EXPECT_EQ(w.polar(90, 165), 13);
  EXPECT_EQ(w.polar(130, 165), 11);
  EXPECT_EQ(w.polar(170, 165), 2);

  Display& d = w.display();
  d.fillBox(0, 0, 639, 349, 5);
  d.setColor(9);
  runDrawing(d, w.edition().boardFrameShapes);
  for (int y = 154; y <= 226; ++y)
    for (int x = 0; x <= 2; ++x) ASSERT_EQ(w.at(x, y), 2) << x << "," << y;
  EXPECT_EQ(w.at(0, 153), 5);
  EXPECT_EQ(w.at(0, 227), 5);
  EXPECT_EQ(w.at(3, 190), 5);
  for (int y = 293; y < 350; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(w.at(x, y), 0) << x << "," << y;
  EXPECT_EQ(w.at(320, 292), 5);
}


// A wheel drawn again is put back from the first drawing only when it starts from the same
// page, colours and pen; from any other start it must be what drawing it afresh gives.
TEST(DrawnWheelKeptTest, RepeatsMatchAFreshDrawingFromEveryStart) {
  struct Start {
    const char* what;
    void (*prepare)(Display&);
  };
  const Start starts[] = {
      {"a cleared page", [](Display&) {}},
      {"a dot where a fill runs", [](Display& d) { d.fillBox(20, 20, 21, 21, 9); }},
      {"a dot at the end of the page's last run", [](Display& d) { d.setPixel(639, d.page(0).heightPx - 1, 9); }},
      {"another colour", [](Display& d) { d.setColor(5, 1); }},
      {"a turned pen", [](Display& d) { d.draw("TA45"); }},
  };
  for (const Edition* e : {&spinwordEdition(), &turnwordEdition()}) {
    for (int round = 0; round < 2; ++round) {
      for (const Start& start : starts) {
        SCOPED_TRACE(e->name + ", " + start.what + ", round " + std::to_string(round));
        test::TestDisplay kept_t(e->screen);
        test::TestDisplay fresh_t(e->screen);
        for (Display* d : {&kept_t.display, &fresh_t.display}) {
          d->graphicsMode();
          d->setPaletteSet(1);
          start.prepare(*d);
        }
        Wheel wheel(kept_t.display, *e);
        wheel.draw();
        runDrawing(fresh_t.display, e->wheelDrawing);
        EXPECT_TRUE(kept_t.display.page(0).pixels == fresh_t.display.page(0).pixels);
        EXPECT_TRUE(kept_t.display.drawingState() == fresh_t.display.drawingState());
        // The picture is there for the window to present.
        EXPECT_GT(kept_t.display.changeCount(), 0U);
      }
    }
  }
}

}  // namespace
}  // namespace sw
