/*
 * Checks that the fast routines for reading cell texts and counting data within a cone give the
 * same answers as slow, direct ones. Texts go through the quick readers and are compared with the
 * full parser or with listed values. Generated axes go into a ConeIndex or a ConeCounter, and the
 * count for each query must equal a plain loop that measures the angle to every axis.
 * PlainConeTest is the yardstick for both comparisons. The random engines have constant seeds, so
 * a failure repeats with the same standard library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "density/CountingCone.h"
#include "density/DensityRows.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

// The angle is narrowed to float before it meets the limit, and a line exactly on the limit is
// inside. The edge cases below differ by single float steps, so comparing in double or with a
// strict sign could change the expected counts.
bool PlainConeTest(float p1, float t1, float p2, float t2) {
  double angle = 0;
  AngleBetweenLines(p1, t1, p2, t2, angle, false);
  return std::fabs(static_cast<float>(angle)) <= 0.20033485f;
}

TEST(DensityCells, FastReadingGivesWhatTheFullReadingGives) {
  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    // The quick reader must also agree on texts that are blank, signed, grouped, padded or no
    // number at all, under both decimal settings.
    std::vector<std::string> texts = {"0",
                                      "-9999",
                                      "1.047198",
                                      "0,5235988",
                                      "-1.570796",
                                      "6.283185",
                                      "1E-05",
                                      "3.4E+38",
                                      "12,5",
                                      " 2.5",
                                      "+1.5",
                                      "1,234.5",
                                      "5.",
                                      ",5",
                                      "abc",
                                      "",
                                      "0.1234567890123456"};
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> angle(-7, 7);
    for (int k = 0; k < 20000; ++k) texts.push_back(SingleText(angle(engine)));
    for (const std::string& t : texts)
      EXPECT_EQ(ReadLocaleCell(t, comma), ParseLocaleNumber(t, comma)) << t << " comma " << comma;
  }
}

TEST(DensityCells, PositionsAreWholeNumbersHalvesToEven) {
  // The -7 passed below is the fallback: 1e10 does not fit an int32_t and returns it, while "x"
  // gives 0 instead.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"812", 812}, {"-1000", -1000}, {"9999", 9999}, {"2.5", 2},
      {"3.5", 4},   {"-0.5", 0},      {"x", 0},       {"1e10", -7}};
  for (const auto& [text, want] : cases) EXPECT_EQ(ReadWholeCell(text, -7), want) << text;
}

// Axes in a cluster and spread, with copies and pairs straddling the cone's
// edge, looked up from every one of them and from random lines.
TEST(ConeIndex, CountsExactlyTheDataThePlainTestCounts) {
  std::mt19937 engine(11);
  std::uniform_real_distribution<float> plunge(-0.3f, static_cast<float>(kHalfPi));
  std::uniform_real_distribution<float> trend(0, static_cast<float>(kTwoPi));
  std::normal_distribution<float> jitter(0, 0.05f);
  std::vector<std::pair<float, float>> axes;
  for (int k = 0; k < 800; ++k) axes.push_back({plunge(engine), trend(engine)});
  for (int k = 0; k < 800; ++k) axes.push_back({0.4f + jitter(engine), 1.0f + jitter(engine)});
  // Horizontal axes near north and south: the same axis at both ends of the net.
  for (int k = 0; k < 300; ++k)
    axes.push_back({std::fabs(jitter(engine)), 3.14159f + jitter(engine)});
  for (int k = 0; k < 300; ++k) axes.push_back({-std::fabs(jitter(engine)), jitter(engine)});
  // Lines at the cone's own angle from a reference, to the last bit either side.
  for (int k = 0; k < 200; ++k) {
    // The offsets run from -1e-6 to just under 1e-6. A float near 0.7 moves in steps of about
    // 6e-8, so several neighbouring k give the same value and the set gains duplicates too.
    float t = 0.5f + 0.20033485f + (k - 100) * 1e-8f;
    axes.push_back({0.0f, t});
    axes.push_back({0.7f + 0.20033485f + (k - 100) * 1e-8f, 0.5f});
  }
  axes.push_back(axes.front());
  // With the first axis and its copy this makes three data on one axis, since a negated plunge at
  // the same trend is filed under the same axis. The multiplicity of 3 below depends on it.
  axes.push_back({-axes.front().first, axes.front().second});
  int edgeIn = 0;
  for (int k = 0; k < 200; ++k)
    edgeIn += PlainConeTest(0.0f, 0.5f, 0.0f, 0.5f + 0.20033485f + (k - 100) * 1e-8f);
  // Some of the edge pairs must fall inside and some outside; otherwise the comparison would say
  // nothing about the limit itself.
  ASSERT_GT(edgeIn, 0);
  ASSERT_LT(edgeIn, 200);

  ConeIndex index;
  int32_t firstAxis = -1;
  for (const auto& [p, t] : axes) {
    const int32_t a = index.Add(p, t);
    if (firstAxis < 0) firstAxis = a;
  }
  // Every datum is added before Build, and counts are asked for only after it.
  index.Build();
  EXPECT_LT(index.AxisCount(), static_cast<int32_t>(axes.size()));
  EXPECT_EQ(index.Multiplicity(firstAxis), 3);

  std::vector<std::pair<float, float>> queries(axes.begin(), axes.end());
  // This query and the next are the references from which the edge axes above were laid out.
  queries.push_back({0.7f, 0.5f});
  queries.push_back({0.0f, 0.5f});
  queries.push_back({0.5f, 0.5f});
  for (int k = 0; k < 200; ++k) queries.push_back({plunge(engine), trend(engine)});

  for (const auto& [qp, qt] : queries) {
    int64_t want = 0;
    for (const auto& [p, t] : axes) want += PlainConeTest(qp, qt, p, t);
    ASSERT_EQ(index.Count(qp, qt).count, want) << "query " << qp << "/" << qt;
  }
}

// Axes spread, in a tight cluster (many to a cell of the finest grid),
// horizontal at both ends of the net, vertical, and at the cone's own angle
// from a few lines to the last bit either side; some carry several data.
std::vector<CountedAxis> TestAxes(std::size_t spread) {
  std::mt19937 engine(23);
  std::uniform_real_distribution<float> plunge(-0.2f, static_cast<float>(kHalfPi));
  std::uniform_real_distribution<float> trend(0, static_cast<float>(kTwoPi));
  std::normal_distribution<float> jitter(0, 0.01f);
  std::vector<CountedAxis> axes;
  auto add = [&axes](float p, float t) {
    // Counts cycle 1, 2, 3, so a counter that tallied axes instead of their data would fail.
    axes.push_back(CountedAxis{p, t, 1 + static_cast<int32_t>(axes.size() % 3)});
  };
  for (std::size_t k = 0; k < spread; ++k) add(plunge(engine), trend(engine));
  for (int k = 0; k < 3000; ++k) add(1.2f + jitter(engine), 2.0f + jitter(engine));
  for (int k = 0; k < 500; ++k) add(std::fabs(jitter(engine)), 1.5708f + 5 * jitter(engine));
  for (int k = 0; k < 500; ++k) add(-std::fabs(jitter(engine)), 4.7124f + 5 * jitter(engine));
  for (int k = 0; k < 50; ++k)
    add(static_cast<float>(kHalfPi) - std::fabs(jitter(engine)), trend(engine));
  add(static_cast<float>(kHalfPi), 0);
  add(0, 0);
  add(0, static_cast<float>(kPi));
  for (int k = 0; k < 100; ++k) {
    add(0.0f, 0.5f + 0.20033485f + (k - 50) * 1e-8f);
    add(0.7f + 0.20033485f + (k - 50) * 1e-8f, 0.5f);
    add(1.0f - 0.20033485f - (k - 50) * 1e-8f, 3.0f);
  }
  // A plunge that is not a number must not upset building the counter or its bounds.
  add(std::nanf(""), 1);
  return axes;
}

int64_t PlainCount(const std::vector<CountedAxis>& axes, float p, float t) {
  int64_t want = 0;
  for (const CountedAxis& a : axes)
    if (PlainConeTest(p, t, a.plunge, a.azimuth)) want += a.count;
  return want;
}

// Every grid's bounds hold the count, the last one is it, and the bounds of a
// cell of lines hold the counts of all of them.
TEST(ConeCounter, CountsExactlyTheDataThePlainTestCounts) {
  for (const std::size_t spread : {std::size_t{300}, std::size_t{20000}}) {
    const std::vector<CountedAxis> axes = TestAxes(spread);
    const ConeCounter counter(axes);
    std::vector<std::pair<float, float>> queries = {
        {0.7f, 0.5f}, {0.0f, 0.5f},     {1.0f, 3.0f}, {static_cast<float>(kHalfPi), 0},
        {0, 0},       {-0.1f, 1.5708f}, {1.2f, 2.0f}, {std::nanf(""), 0}};
    // The step takes roughly a hundred of the axes as queries. It needs at least 100 axes, as a
    // smaller set would make the step 0 and the loop endless.
    for (std::size_t k = 0; k < axes.size(); k += axes.size() / 100)
      queries.push_back({axes[k].plunge, axes[k].azimuth});
    for (const auto& [p, t] : queries) {
      // A query that is not a number is expected to count nothing, without asking the plain loop.
      const int64_t want = std::isfinite(p) ? PlainCount(axes, p, t) : 0;
      ASSERT_EQ(counter.Count(p, t), want) << "query " << p << "/" << t << ", " << axes.size();
      for (int level = 0; level < counter.Levels(); ++level) {
        const ConeCounter::Bounds b = counter.BoundOn(p, t, level);
        EXPECT_LE(b.low, want) << "level " << level << ", query " << p << "/" << t;
        EXPECT_GE(b.high, want) << "level " << level << ", query " << p << "/" << t;
      }
      // Lines a little way off share the bounds about this one.
      double px = 0, py = 0, x = 0, y = 0, z = 0;
      if (!ConeCounter::Project(p, t, px, py)) continue;
      ConeCounter::Unproject(px, py, x, y, z);
      for (int from = 0; from + 1 < counter.Levels(); ++from) {
        int level = from;
        // The callback always declines, and level is passed by reference: it starts at from and
        // may come back higher, never lower.
        const ConeCounter::Bounds around = counter.BoundAround(
            x, y, z, 0.02, [](int64_t, int64_t) { return false; }, level);
        EXPECT_GE(level, from);
        // The shifts stay within the 0.02 given above: 0.012 in plunge and 0.005 in trend make at
        // most 0.013 together. Larger shifts could leave the region the bounds cover.
        for (const float dp : {-0.01f, 0.0f, 0.012f}) {
          const int64_t near = PlainCount(axes, p + dp, t + 0.005f);
          EXPECT_LE(around.low, near) << "query " << p << "/" << t << " from " << from;
          EXPECT_GE(around.high, near) << "query " << p << "/" << t << " from " << from;
        }
      }
    }
  }
}

TEST(ConeIndex, SumsTheValuesOfTheDataWithinTheCone) {
  ConeIndex index;
  const int32_t a = index.Add(0.5f, 1.0f, true, 2);
  EXPECT_EQ(index.Add(-0.5f, 1.0f, true, 4), a);  // the same axis
  EXPECT_EQ(index.Add(0.5f, 1.0f), a);
  index.Add(0.55f, 1.0f, true, 10);
  index.Add(1.5f, 4.0f, true, 100);  // far away
  index.Build();
  EXPECT_EQ(index.Multiplicity(a), 3);
  const ConeTotals t = index.Count(0.5f, 1.0f);
  // Four data lie within the cone, three on the first axis and one 0.05 away. The one added
  // without a value is counted but left out of valueCount, and the sum is 2 + 4 + 10 = 16.
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.valueCount, 3);
  EXPECT_EQ(t.valueSum, 16);
  EXPECT_EQ(index.Count(-1.0f, 1.0f).count, 0);
}

}  // namespace
}  // namespace tv
