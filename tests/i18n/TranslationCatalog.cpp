/*
 * Reads a Qt .ts file into a flat list of messages in one forward pass over its XML. Start
 * elements fill the current message and its end tag adds it to the list. If the file cannot be
 * opened or parsed, error holds the reason, and messages completed before a parse error stay in
 * the list.
 */
#include "TranslationCatalog.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

TranslationCatalog TranslationCatalog::read(const QString& path) {
    TranslationCatalog catalog;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalog.error = file.errorString();
        return catalog;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"message")
                catalog.messages.append(message);
            continue;
        }
        const auto name = xml.name();
        if (name == u"TS") {
            catalog.language = xml.attributes().value(u"language"_s).toString();
        } else if (name == u"name") {
            // A context's name precedes its messages, so it applies to them until the next name is
            // read.
            context = xml.readElementText();
        } else if (name == u"message") {
            message = Message{context, {}, xml.attributes().value(u"numerus"_s) == u"yes", {}, {}};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            message.state = xml.attributes().value(u"type"_s).toString();
            // A plural message has numerusform child elements, on which readElementText would
            // raise an error; their texts are collected one by one below.
            if (!message.numerus)
                message.translations = {xml.readElementText()};
        } else if (name == u"numerusform") {
            message.translations.append(xml.readElementText());
        }
    }
    if (xml.hasError())
        catalog.error = xml.errorString();
    return catalog;
}
