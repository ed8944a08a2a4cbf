<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>This PDF file cannot be opened.</source>
            <translation>이 PDF 파일을 열 수 없습니다.</translation>
        </message>
        <message>
            <source>The entire PDF did not recognize translatable text; the OCR of the scanned page did not read the content.</source>
            <translation>PDF 전체에서 번역할 텍스트를 인식하지 못했습니다. 스캔한 페이지의 OCR도 내용을 읽지 못했습니다.</translation>
        </message>
        <message>
            <source>Translation PDF writing failed.</source>
            <translation>번역 PDF를 쓰지 못했습니다.</translation>
        </message>
        <message>
            <source>The number of PDF translations is inconsistent with the original text</source>
            <translation>PDF 번역 개수가 원문과 일치하지 않습니다</translation>
        </message>
        <message>
            <source>(No translatable text was recognized on this page, please check the original page retained on the previous page.)</source>
            <translation>(이 페이지에서 번역할 텍스트를 인식하지 못했습니다. 앞 페이지에 남겨 둔 원본 페이지를 확인하세요.)</translation>
        </message>
        <message>
            <source>Translation on page %1$@ / %2$@</source>
            <translation>%1$@ / %2$@ 페이지 번역</translation>
        </message>
        <message>
            <source>(No translation on this page)</source>
            <translation>(이 페이지에는 번역이 없습니다)</translation>
        </message>
    </context>
</TS>
