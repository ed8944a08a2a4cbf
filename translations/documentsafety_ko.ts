<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The original could not be kept for a rollback (%1$@); the document was not changed.</source>
            <translation>롤백을 위해 원본을 보관할 수 없습니다(%1$@). 문서는 변경되지 않았습니다.</translation>
        </message>
        <message>
            <source>cannot create the private folder</source>
            <translation>비공개 폴더를 만들 수 없습니다</translation>
        </message>
    </context>
</TS>
