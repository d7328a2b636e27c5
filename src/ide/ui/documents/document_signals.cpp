/*
 * Builds the hook signals; only the output-page question is kept as state.
 */
#include "ide/ui/documents/document_signals.h"

TDocumentSignals::TDocumentSignals(std::function<bool()> outputPageActive, QObject* parent)
    : QObject(parent), outputPageActive_(std::move(outputPageActive)) {}
