#include "ReportTemplate.h"

namespace report {

ReportTemplate::ReportTemplate(const QString& name, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
    detail.name = QStringLiteral("detail");
}

} // namespace report
