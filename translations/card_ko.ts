<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Dictionary definition</source>
            <translation>사전 정의</translation>
        </message>
        <message>
            <source>Searching for phonetic symbols and dictionary definitions...</source>
            <translation>발음 기호와 사전 정의를 검색하는 중...</translation>
        </message>
        <message>
            <source>US %1$@</source>
            <translation>미 %1$@</translation>
        </message>
        <message>
            <source>British %1$@</source>
            <translation>영 %1$@</translation>
        </message>
        <message>
            <source>Common combinations</source>
            <translation>자주 쓰는 조합</translation>
        </message>
        <message>
            <source>Bilingual examples</source>
            <translation>이중 언어 예문</translation>
        </message>
        <message>
            <source>Synonyms</source>
            <translation>유의어</translation>
        </message>
        <message>
            <source>Multi-engine parallel comparison</source>
            <translation>다중 엔진 병렬 비교</translation>
        </message>
        <message>
            <source>Adopt</source>
            <translation>채택</translation>
        </message>
        <message>
            <source>Translation in progress…</source>
            <translation>번역 중…</translation>
        </message>
        <message>
            <source>Not configured</source>
            <translation>구성되지 않음</translation>
        </message>
        <message>
            <source>LLM</source>
            <translation>LLM</translation>
        </message>
        <message>
            <source>Explanation failed:</source>
            <translation>설명 실패:</translation>
        </message>
        <message>
            <source>Veltora Pro word translation</source>
            <translation>Veltora Pro 선택 번역</translation>
        </message>
        <message>
            <source>Read the results aloud</source>
            <translation>결과 읽어 주기</translation>
        </message>
        <message>
            <source>Close results</source>
            <translation>결과 닫기</translation>
        </message>
        <message>
            <source>Translated as</source>
            <translation>번역 언어</translation>
        </message>
        <message>
            <source>After checking the translation, click "Replace selected content" below to write back to the original selection.</source>
            <translation>번역을 확인한 후 아래의 "선택한 내용 바꾸기"를 눌러 원래 선택 영역에 다시 씁니다.</translation>
        </message>
        <message>
            <source>AI explanation</source>
            <translation>AI 설명</translation>
        </message>
        <message>
            <source>AI is understanding…</source>
            <translation>AI가 이해하는 중…</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>다시 시도</translation>
        </message>
        <message>
            <source>Copy summary</source>
            <translation>요약 복사</translation>
        </message>
        <message>
            <source>Copy translation</source>
            <translation>번역 복사</translation>
        </message>
        <message>
            <source>Multi-engine comparison</source>
            <translation>다중 엔진 비교</translation>
        </message>
        <message>
            <source>Replace selected content</source>
            <translation>선택한 내용 바꾸기</translation>
        </message>
        <message>
            <source>Unpin: Click outside to collapse</source>
            <translation>고정 해제: 바깥을 클릭하면 닫힘</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>결과 패널 고정</translation>
        </message>
        <message>
            <source>Close the original text</source>
            <translation>원문 접기</translation>
        </message>
        <message>
            <source>View original text</source>
            <translation>원문 보기</translation>
        </message>
        <message>
            <source>Expand the original text</source>
            <translation>원문 펼치기</translation>
        </message>
        <message>
            <source>No text selected yet</source>
            <translation>아직 선택한 텍스트가 없습니다</translation>
        </message>
        <message>
            <source>Processing…</source>
            <translation>처리 중…</translation>
        </message>
        <message>
            <source>Generating…</source>
            <translation>생성 중…</translation>
        </message>
        <message>
            <source>Translation failed, please select text again.</source>
            <translation>번역에 실패했습니다. 텍스트를 다시 선택하세요.</translation>
        </message>
        <message>
            <source>Complete editing</source>
            <translation>편집 완료</translation>
        </message>
        <message>
            <source>Edit translation</source>
            <translation>번역 편집</translation>
        </message>
        <message>
            <source>The current preview is reading; after selecting the text, you can translate and confirm replacement or insertion.</source>
            <translation>지금은 미리보기로 읽는 중입니다. 텍스트를 선택하면 번역한 뒤 바꾸기나 삽입을 확정할 수 있습니다.</translation>
        </message>
        <message>
            <source>Reinterpret</source>
            <translation>다시 설명</translation>
        </message>
    </context>
</TS>
