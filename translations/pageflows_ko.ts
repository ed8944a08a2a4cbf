<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>· Summary</source>
            <translation>· 요약</translation>
        </message>
        <message>
            <source>Generated based on the %1$@ segment read from the saved file; long text may not cover the full text.</source>
            <translation>저장된 파일에서 읽은 %1$@개 단락을 바탕으로 생성했습니다. 긴 글은 전체 내용을 다루지 못할 수 있습니다.</translation>
        </message>
        <message>
            <source>Close results overlay</source>
            <translation>결과 패널 닫기</translation>
        </message>
        <message>
            <source>Pinned</source>
            <translation>고정됨</translation>
        </message>
        <message>
            <source>Pin floating panel</source>
            <translation>플로팅 패널 고정</translation>
        </message>
        <message>
            <source>Copy content</source>
            <translation>내용 복사</translation>
        </message>
        <message>
            <source>Copied</source>
            <translation>복사됨</translation>
        </message>
    </context>
</TS>
