// A list of painted cards over the screen's canvas: no frame, background or selection of its own,
// rows of their own heights that follow the width, scrolled by pixels.
#pragma once

#include <QListView>

namespace sorvik {

class CardListView : public QListView {
    Q_OBJECT

public:
    explicit CardListView(QWidget* parent = nullptr);
};

} // namespace sorvik
