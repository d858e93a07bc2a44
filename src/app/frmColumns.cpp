/*
 * Lets the user show, hide, reorder and retitle the columns of a table view, with each change
 * applied at once. The rows are rebuilt from the list's header when the window becomes active, in
 * display order, so a row number is also a visual index, while LogicalRole carries the logical
 * index that stays with a column when it moves. Check marks and moves act on the header, and a new
 * title goes through m_Rename. m_Filling is set while the code itself changes rows, so that those
 * changes are not taken for the user's.
 */
#include "app/frmColumns.h"

#include "platform/IUserInterface.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int LogicalRole = Qt::UserRole;
constexpr int WindowWidth = 210;  // 3150 twips
constexpr int WindowHeight = 396; // 5940 twips
constexpr int ColumnMargin = 21;  // 320 twips

} // namespace

frmColumns::frmColumns(QTableView* list, ColumnTags* tags, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_List(list),
      m_Tags(tags ? tags : &m_OwnTags) {
    setObjectName(QStringLiteral("frmColumns"));
    setWindowTitle(QStringLiteral("Customise list"));
    // The tree does not exist yet, but resizeEvent, which uses it, is not reached here: Qt holds
    // back the resize event of a hidden window until it is about to be shown.
    resize(WindowWidth, WindowHeight);

    m_lvColumns = new QTreeWidget(this);
    m_lvColumns->setObjectName(QStringLiteral("lvColumns"));
    m_lvColumns->setColumnCount(1);
    m_lvColumns->setHeaderLabels({QStringLiteral("Column name")});
    m_lvColumns->setRootIsDecorated(false);
    m_lvColumns->setUniformRowHeights(true);
    m_lvColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    // No highlight while the list has no focus.
    QPalette palette = m_lvColumns->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    m_lvColumns->setPalette(palette);
    // The filter sees keys before the tree does, which would otherwise use the arrows to move the
    // highlight instead of the column.
    m_lvColumns->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lvColumns);

    m_Rename = [this](int logicalIndex, const QString& title) {
        if (m_List && m_List->model())
            m_List->model()->setHeaderData(logicalIndex, Qt::Horizontal, title, Qt::EditRole);
    };
    // The signal comes for a changed text as well as a changed check mark, hence the test of
    // m_Filling.
    connect(m_lvColumns, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_Filling) lvColumns_ItemCheck(item);
    });
    connect(m_lvColumns, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { RenameRow(m_lvColumns->indexOfTopLevelItem(item)); });
}

QHeaderView* frmColumns::Header() const {
    return m_List ? m_List->horizontalHeader() : nullptr;
}

void frmColumns::RefreshRows() {
    // The highlighted column stays highlighted (an input box closing
    // activates the window again).
    const QTreeWidgetItem* current = m_lvColumns->currentItem();
    // Kept as a logical index because clear() deletes the items; -1 matches no column.
    const int currentLogical = current && current->isSelected() ? current->data(0, LogicalRole).toInt() : -1;
    m_Filling = true;
    m_lvColumns->clear();
    QHeaderView* header = Header();
    if (header && header->model()) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            auto* item = new QTreeWidgetItem(
                {header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString()});
            item->setData(0, LogicalRole, logical);
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            // A hidden section reports size 0, so columns hidden by the header and those shrunk to
            // nothing both appear unchecked.
            item->setCheckState(0, header->sectionSize(logical) > 1 ? Qt::Checked : Qt::Unchecked);
            m_lvColumns->addTopLevelItem(item);
            if (logical == currentLogical) m_lvColumns->setCurrentItem(item);
        }
    }
    m_Filling = false;
}

// Hiding sets the width to 0 and keeps the old one in m_Tags: a column 120 wide is stored as 120
// and gets 120 back when checked again. A remembered width of 0 or 1 would leave it unseen, so the
// default size is used instead.
void frmColumns::lvColumns_ItemCheck(QTreeWidgetItem* item) {
    QHeaderView* header = Header();
    if (!header) return;
    const int logical = item->data(0, LogicalRole).toInt();
    if (item->checkState(0) == Qt::Checked) {
        // A column never hidden here has no remembered width: the default.
        const int remembered = m_Tags->value(logical, 0);
        header->showSection(logical);
        header->resizeSection(logical, remembered > 1 ? remembered : header->defaultSectionSize());
    } else {
        // The width must be stored before the resize, or 0 would be remembered.
        m_Tags->insert(logical, header->sectionSize(logical));
        header->resizeSection(logical, 0);
    }
}

bool frmColumns::MoveRow(int row, int delta) {
    QHeaderView* header = Header();
    const int target = row + delta;
    if (!header || row < 0 || row >= m_lvColumns->topLevelItemCount() || target < 0 ||
        target >= m_lvColumns->topLevelItemCount())
        return false;
    m_Filling = true;
    // The target counts rows after the removal, as moveSection does, so it needs no correction in
    // either direction: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    QTreeWidgetItem* item = m_lvColumns->takeTopLevelItem(row);
    m_lvColumns->insertTopLevelItem(target, item);
    m_Filling = false;
    header->moveSection(row, target);
    m_lvColumns->setCurrentItem(item);
    return true;
}

void frmColumns::RenameRow(int row) {
    QTreeWidgetItem* item = m_lvColumns->topLevelItem(row);
    if (!item) return;
    const std::optional<QString> answer = UserInterface().InputBox(
        QStringLiteral("Edit name"), QStringLiteral("Customise list"), item->text(0));
    // Cancelling gives no value; that and an empty answer both leave the title alone.
    if (!answer || answer->isEmpty()) return;
    m_Filling = true;
    item->setText(0, *answer);
    m_Filling = false;
    if (m_Rename) m_Rename(item->data(0, LogicalRole).toInt(), *answer);
}

void frmColumns::ShowHelp() {
    const QStringList lines{QStringLiteral("The up and down arrows move the highlighted"),
                            QStringLiteral("item to change column ordering."),
                            QStringLiteral("Double click item or hit <ENTER> to edit"),
                            QStringLiteral("a column title."),
                            QStringLiteral("Checkboxes show or hide the column."),
                            QStringLiteral("n.b. Changing some settings will restore old titles.")};
    UserInterface().MessageBox(lines.join(QStringLiteral("\r\n")), IUserInterface::Buttons::Ok,
                               IUserInterface::Icon::Information, QStringLiteral("Customise columns help"));
}

bool frmColumns::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        // Showing counts as activation (a window shown again may already be
        // the active one); a normal show sends both events, and the rows are
        // rebuilt once for them.
        if (!m_Activated) {
            m_Activated = true;
            RefreshRows();
        }
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Clearing the flag makes the next activation rebuild the rows, which picks up changes
        // made to the list in the meantime.
        m_Activated = false;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool frmColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lvColumns && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_lvColumns->currentItem() && m_lvColumns->currentItem()->isSelected()
                            ? m_lvColumns->indexOfTopLevelItem(m_lvColumns->currentItem())
                            : -1;
        switch (key->key()) {
        case Qt::Key_F1:
            ShowHelp();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (row >= 0) RenameRow(row);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // With nothing highlighted the key goes on to the tree, whose own navigation can then
            // pick a row.
            if (row < 0) return false;
            // A move keeps the moved row highlighted; at either end nothing moves.
            MoveRow(row, key->key() == Qt::Key_Down ? 1 : -1);
            // Consumed even when nothing moved, so that the tree does not shift the highlight as
            // well.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmColumns::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmColumns::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A viewport of 210 pixels gives a column of 189; the lower bound keeps a very narrow window
    // from asking for a negative width.
    m_lvColumns->setColumnWidth(0, std::max(0, m_lvColumns->viewport()->width() - ColumnMargin));
}

void frmColumns::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred again at each show, so a position the user dragged the window to is not kept. An
    // owner frame 800 wide at x 100 has its centre at 499, which puts a frame 210 wide at 394.
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}
