#pragma once
// Read first by each source that compiles several of an area's tests together (see
// tests/CMakeLists.txt). Tests declare the metatypes of their data columns, and two tests
// declaring the same type in one source would clash; Qt 6 needs no declaration for a data
// column or a variant, so past this point a declaration does nothing. Qt's own headers that
// declare metatypes are read before that, with their declarations.

#include <QAudioBuffer>
#include <QAudioFormat>
#include <QFuture>
#include <QMediaMetaData>
#include <QMediaTimeRange>
#include <QPdfDocumentRenderOptions>
#include <QPdfLink>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>

#undef Q_DECLARE_METATYPE
#define Q_DECLARE_METATYPE(...)
