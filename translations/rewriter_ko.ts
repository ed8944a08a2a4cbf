<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Format-preserving translation .%1$@ is not supported yet.</source>
            <translation>서식을 유지하는 번역은 아직 .%1$@ 형식을 지원하지 않습니다.</translation>
        </message>
        <message>
            <source>Failed to repack document: %1$@</source>
            <translation>문서를 다시 묶지 못했습니다: %1$@</translation>
        </message>
        <message>
            <source>The file "%1$@" could not be read or written (%2$@).</source>
            <translation>파일 "%1$@"을(를) 읽거나 쓸 수 없습니다(%2$@).</translation>
        </message>
        <message>
            <source>not UTF-8 text</source>
            <translation>UTF-8 텍스트가 아닙니다</translation>
        </message>
        <message>
            <source>Rollback text does not match document</source>
            <translation>롤백할 텍스트가 문서와 일치하지 않습니다</translation>
        </message>
        <message>
            <source>The engine gave the Chinese text back untranslated.</source>
            <translation>번역 엔진이 중국어 텍스트를 번역하지 않고 그대로 돌려주었습니다.</translation>
        </message>
    </context>
</TS>
