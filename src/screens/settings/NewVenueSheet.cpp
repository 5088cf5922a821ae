#include "screens/settings/NewVenueSheet.h"

#include "ui/ContentUnavailableView.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>

namespace vundel {

QDialog* openNewVenueSheet(const AppContext&, QWidget* parent, std::function<void(const Venue&)>) {
    // NEW-VENUE SEAM: the new-venue form is built by the planning work; until it is
    // merged this sheet only closes.
    auto* sheet = new QDialog(parent ? parent->window() : nullptr);
    sheet->setWindowTitle(QStringLiteral("New venue"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new ContentUnavailableView(QStringLiteral("New venue"),
                                                 QStringLiteral("mappin.and.ellipse")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, sheet);
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    layout->addWidget(buttons);
    sheet->open();
    return sheet;
}

} // namespace vundel
