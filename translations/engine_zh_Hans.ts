<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>翻译服务漏掉了部分段落，请重试；原文不会被当作译文。</translation>
        </message>
    </context>
</TS>
