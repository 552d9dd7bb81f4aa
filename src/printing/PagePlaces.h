#pragma once
// The places the texts printed with the plots of a page may stand in, and
// the rules they keep. Every net is given its room first (its disc, its
// ticks, its count and fabric name); then each text is placed in turn and
// stands on the page as a mark of its net, so that what follows is placed
// only where the page is still free. Measures are in the printed net's
// units (radius 1000, y upwards) unless said otherwise; what stands on the
// page is kept in the printer page's device pixels.
//
// - A text stands whole in one place by its own net: beside it on the right,
//   where the statistics and the description belong, else below it, left of
//   it or above it, else as a block anywhere about its rim; of the places
//   that hold it at one size, the first in that order.
// - It stands on the paper, off every net and its ticks, apart from every
//   other text; it steps past the marks of its own net only. From the other
//   texts of its own plot it keeps half a line above and below and a gutter
//   of two ems beside (PageMark), so that it does not read as part of them;
//   from another plot's texts the same gutter beside, so that no line of it
//   reads on into a neighbour's.
// - It stands on its own plot's ground, nearer its own net's rim than any
//   other's, so that no plot's texts take another's room. Only where its own
//   ground has no place for it at any size may it stand on another plot's
//   ground, wherever it meets nothing there; where most of its lines then
//   stand nearer another plot's net, the page says by which plot it stands
//   (WhereStands).
// - A fabric name is its plot's title: above its net where the page holds
//   it so, and never where it would read as the title of the net below it.
// - A text that meets nothing stands clear, on whatever ground. One that no
//   place holds clear is printed where it overlaps least: where it meets
//   nothing if such a place is left, else where it covers least of what
//   stands on the page and, a quarter as much, of other plots' ground; the
//   page says it overlaps where a line of it meets another text, a net or
//   the paper's edge (WhereStands).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "printing/PrintState.h"

namespace tv {

class Surface;

// The net's radius, the reach of its outer ticks, and the room texts keep
// from the net and from the fabric name above it.
inline constexpr double kNetRadius = 1000;
inline constexpr double kTickReach = 1050;
inline constexpr double kTextClearance = 20;
// Where the statistics begin beside the net.
inline constexpr double kStatisticsX = 1020;

// Where a text printed with a net may stand, in the order tried: beside it on
// the right, where the statistics and the description belong, then below it,
// left of it and above it; else as a block anywhere about its rim.
enum class TextArea { Beside, Below, Left, Above, Around };

// A box in net units (y upwards: top above bottom).
struct Box {
  double left, top, right, bottom;
};

// What stands on the page being printed.
PrintedPage& ThePage();

// A box where it stands on the page, in device pixels.
PageMark MarkOf(const Surface& s, PageMark::Kind kind, int net, const Box& b);

// A text of a plot where it stands on the page, printed in the surface's
// font: it keeps the room of that font from the plot's other texts.
PageMark TextMark(const Surface& s, PageMark::Kind kind, int net, const Box& b);

// Whether a box stands on the paper, on its net's own ground, and free of
// everything on the page.
bool Fits(const Surface& s, const Box& box, int own);

// While it lasts, a text may stand on another plot's ground wherever it
// meets nothing: for a text that its own plot's ground has no place for.
class AnyGround {
 public:
  AnyGround();
  ~AnyGround();
  AnyGround(const AnyGround&) = delete;
  AnyGround& operator=(const AnyGround&) = delete;

 private:
  bool kept_;
};

// A strip of the page where lines stand one below the other from `start` (the
// top of the first), or one above the other from `start` (the bottom of the
// lowest) in a column above the net.
struct Column {
  double x = 0, start = 0;
  bool upwards = false;
};

// The first column of an area for lines up to `widest` wide printed from x:
// beside the net from the current line, below it clear of its ticks, left of
// it from the height of its rim, above it clear of its north tick; where
// `following`, after the texts that stand in the area already.
Column FirstColumn(const Surface& s, TextArea area, double x, double widest, double currentY,
                   bool following = true);

// The tops of up to `wanted` free places for lines in a column `widest` wide,
// in reading order: from the column's start on, past the marks of the net's
// own and, before its first line, past its own texts, until the paper, a net,
// another plot's room, a text of its own or the ground of another net ends it.
std::vector<double> FreeLines(const Surface& s, const Column& c, double widest, double lineHeight,
                              std::size_t wanted, int own);

// The top left corner of the first place beside the net that holds a block w
// by h units whole: right of the net, its middle level with the net,
// as near the rim as the block's height lets it stand or past what of its own
// net stands in the way (the east tick, its legend), from the level `start`
// down, then upwards; none where no place beside the net does.
std::optional<std::array<double, 2>> PlaceBeside(const Surface& s, double w, double h, double start,
                                                 int own);

// The top left corner of the first place about the net that holds a block w
// by h units whole, nearest the net first or, `away`, farthest; none where no
// place does.
std::optional<std::array<double, 2>> PlaceBlock(const Surface& s, double w, double h, int own,
                                                bool away = false);

// One line of a block where it is printed.
struct Placed {
  std::size_t line;
  TextArea area;
  double x, top;
};

struct Layout {
  std::vector<Placed> lines;
  bool complete = false;
};

// The lines at the surface's font, whole in one place by the net: in the
// first column of an area, else beside the net as near its rim as they may
// stand, else as a block about the rim; where `sideBySide`, in columns side
// by side within one area, or as a block of such columns about the rim.
// Incomplete, and empty, where no place by the net holds them all: a text is
// never split between places. `unitStarts` marks the lines that begin the
// units of the text (the sections of the statistics): a further column
// begins only with one of them, so that no unit is cut inside; empty, any
// line may begin one.
Layout LayOut(Surface& s, const std::vector<std::string>& lines, double x, double currentY, int own,
              bool sideBySide, const std::vector<bool>& unitStarts = {});

// The top left corner of the place on the paper about net `own` where a block
// w by h units overlaps least, of its own place `first`, the places about the
// rim, nearest first, and a grid about the net: one where it meets nothing
// (`clear`), the least of another plot's ground first, else where it covers
// least of what stands on the page (`covered`, device pixels) and of other
// plots' ground.
struct LeastPlace {
  std::array<double, 2> at;
  bool clear;
  double covered;
};
LeastPlace LeastOverlapOf(const Surface& s, double w, double h, int own,
                          std::array<double, 2> first);
// The same for lines `widths` wide, one below the other: clear where each
// line meets nothing.
LeastPlace LeastOverlapOf(const Surface& s, const std::vector<double>& widths, double lineHeight,
                          int own, std::array<double, 2> first);

// Where a text w by h units of net `own` that found no clear room stands:
// where it overlaps least, and whether it meets nothing there after all.
struct Fallback {
  std::array<double, 2> at;
  bool clear;
};
Fallback StandWhereLeast(const Surface& s, double w, double h, int own,
                         std::array<double, 2> first);

// Where a count w by h units that belongs at (x, top) with net `own` is
// printed: there, moved onto the paper where it would leave it, unless that
// lies nearer another plot or on its room, or it is wider or taller than the
// paper; then where a line would stand: above the net, left of it, beside it
// or below, else anywhere about its rim. None where the page has no place
// for it by its net.
std::optional<std::array<double, 2>> SettleMark(const Surface& s, int own, double x, double top,
                                                double w, double h);

// Where a fabric name w by h units that belongs at (x, top) with net `own`
// is printed: there, moved onto the paper where it would leave it, where it
// meets nothing; else where a line would stand above the net, else
// (unless `aboveOnly`) left of it, beside it or below, else anywhere about
// its rim: never where it would read as the title of another net below it.
// None where the page has no such place for it.
std::optional<std::array<double, 2>> SettleTitle(const Surface& s, int own, double x, double top,
                                                 double w, double h, bool aboveOnly);

// A net of the page and a side of it.
struct ByNet {
  int net = 0;
  Side side = Side::Below;
};

// What the page shows of a text of net `own` whose lines stand in `boxes`,
// with what stands on the page before it: whether a line of it meets
// another text or mark, a net (its own net aside for a count, which stands
// on it) or the paper's edge; whether any part of it stands off its own
// plot's ground; and where most of its lines stand nearer another plot's
// net's rim than their own (each line by most of it), by which net most of
// those lines stand and on which side of it. The page's choice of a place
// and its message both read it.
struct Whereabouts {
  bool meets = false, partlyOff = false;
  std::optional<ByNet> by;
};
Whereabouts WhereStands(const Surface& s, const std::vector<Box>& boxes, int own,
                        bool onOwnNet = false);

// Of what WhereStands tells, only whether any part of the text stands off
// its own plot's ground: all a layout tried for the sizes of texts needs.
bool PartlyOffOwnGround(const Surface& s, const std::vector<Box>& boxes, int own);

}  // namespace tv
