#include "NewsGetter.h"

NewsGetter::NewsGetter(QObject *parent)
    : QObject(parent)
{}

NewsGetter::~NewsGetter() = default;

void NewsGetter::fetchNews()
{}
