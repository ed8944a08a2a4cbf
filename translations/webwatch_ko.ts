<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Translating to %1$@ · This batch of %2$@ paragraphs</source>
            <translation>%1$@(으)로 번역 중 · 이번 배치 %2$@개 단락</translation>
        </message>
        <message>
            <source>Translating new content · %1$@ paragraph</source>
            <translation>새 콘텐츠 번역 중 · %1$@개 단락</translation>
        </message>
        <message>
            <source>The translation will be displayed directly on the web page</source>
            <translation>번역문이 웹 페이지에 바로 표시됩니다</translation>
        </message>
        <message>
            <source>Translating · This batch has been processed %1$@</source>
            <translation>번역 중 · 이번 배치 처리됨 %1$@</translation>
        </message>
        <message>
            <source>Web incremental translation: %1$@</source>
            <translation>웹 증분 번역: %1$@</translation>
        </message>
    </context>
</TS>
