<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Turn off input translation</source>
            <translation>입력 번역 닫기</translation>
        </message>
        <message>
            <source>Rewriting…</source>
            <translation>다시 쓰는 중…</translation>
        </message>
        <message>
            <source>Back-translating to verify meaning...</source>
            <translation>의미를 확인하기 위해 역번역하는 중...</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>삽입</translation>
        </message>
        <message>
            <source>Retranslation</source>
            <translation>다시 번역</translation>
        </message>
        <message>
            <source>↩ Insert · 1-5 switch tone · Esc to close</source>
            <translation>↩ 삽입 · 1-5 어조 전환 · Esc 닫기</translation>
        </message>
        <message>
            <source>%1$@ %2$@</source>
            <translation>%1$@ %2$@</translation>
        </message>
        <message>
            <source>Unpin</source>
            <translation>고정 해제</translation>
        </message>
        <message>
            <source>Fixed input card</source>
            <translation>입력 카드 고정</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>실패</translation>
        </message>
        <message>
            <source>Back translation verification</source>
            <translation>역번역 확인</translation>
        </message>
        <message>
            <source>Back translation verification · %1$@</source>
            <translation>역번역 확인 · %1$@</translation>
        </message>
        <message>
            <source>Back translation is unavailable.</source>
            <translation>역번역을 사용할 수 없습니다.</translation>
        </message>
        <message>
            <source>Read the current input box...</source>
            <translation>현재 입력란을 읽는 중...</translation>
        </message>
        <message>
            <source>Please click into the input box in the original application and write the content, then click to enter the translation.</source>
            <translation>원래 앱의 입력란을 클릭해 내용을 작성한 다음 입력 번역을 클릭하세요.</translation>
        </message>
        <message>
            <source>Translating input box content...</source>
            <translation>입력란 내용을 번역하는 중...</translation>
        </message>
        <message>
            <source>Replaced in place · Press Ctrl+Z to undo</source>
            <translation>제자리에서 바꿨습니다 · Ctrl+Z로 실행 취소</translation>
        </message>
        <message>
            <source>The content is already %1$@</source>
            <translation>내용이 이미 %1$@입니다</translation>
        </message>
    </context>
</TS>
