<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>翻譯服務漏掉了部分段落，請重試；原文不會被當作譯文。</translation>
        </message>
    </context>
</TS>
