/*
 * Collects captioned pictures and lays them out as one grid image for a single comparison with a
 * control. Add only stores the picture; the layout happens in Check, once the number of pictures
 * is known, filling rows from left to right in the order added. Pictures are drawn unscaled, so
 * each should match the cell size.
 */
#pragma once
// Pictures side by side with a caption above each, saved as one PNG in the
// build's pictures folder and compared with its control image.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

#include "../../platform/ui/PictureCheck.h"

namespace tv {

class Sheet {
 public:
  Sheet(int columns, int cell, int captionHeight = 22)
      : Sheet(columns, cell, cell, captionHeight) {}
  Sheet(int columns, int cellWidth, int cellHeight, int captionHeight)
      : columns_(columns), width_(cellWidth), height_(cellHeight), caption_(captionHeight) {}
  void Add(const QImage& image, const QString& caption) { items_.push_back({image, caption}); }
  void Check(const QString& name) const {
    // Rounds up so that a part-filled last row still gets space: 10 pictures in 4 columns give 13
    // / 4 = 3 rows.
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    QImage sheet(columns_ * width_, rows * (height_ + caption_), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setFont(QFont("DejaVu Sans", 9));
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const int x = static_cast<int>(i) % columns_ * width_;
      const int y = static_cast<int>(i) / columns_ * (height_ + caption_);
      p.drawText(x + 4, y + caption_ - 6, items_[i].caption);
      p.drawImage(x, y + caption_, items_[i].image);
    }
    p.end();
    EXPECT_TRUE(pictures::MatchesControl(sheet, name));
  }

 private:
  struct Item {
    QImage image;
    QString caption;
  };
  int columns_, width_, height_, caption_;
  std::vector<Item> items_;
};

}  // namespace tv
