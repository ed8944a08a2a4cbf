<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>exit status %1$@</source>
            <translation>종료 상태 %1$@</translation>
        </message>
        <message>
            <source>no installed Apertium direction for %1$@ → %2$@</source>
            <translation>%1$@ → %2$@ Apertium 번역 방향이 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>The offline translator failed: %1$@</source>
            <translation>오프라인 번역기 오류: %1$@</translation>
        </message>
        <message>
            <source>Already downloaded and can be used directly offline</source>
            <translation>다운로드됨, 오프라인에서 바로 사용할 수 있습니다</translation>
        </message>
        <message>
            <source>Supported, but the offline language pack has not been downloaded yet</source>
            <translation>지원되지만 오프라인 언어 팩이 아직 다운로드되지 않았습니다</translation>
        </message>
        <message>
            <source>This language pair is not supported</source>
            <translation>이 언어 쌍은 지원되지 않습니다</translation>
        </message>
        <message>
            <source>The original language cannot be automatically recognized. Please specify the source language manually in the settings, or use the DeepL / LLM backend instead.</source>
            <translation>원문 언어를 자동으로 인식할 수 없습니다. 설정에서 원본 언어를 직접 지정하거나 DeepL / LLM 백엔드를 사용하세요.</translation>
        </message>
        <message>
            <source>no offline translator is installed</source>
            <translation>오프라인 번역기가 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>DeepL returned 0 results</source>
            <translation>DeepL가 0개의 결과를 반환했습니다</translation>
        </message>
        <message>
            <source>DeepL returned %1$@ translations for %2$@ texts</source>
            <translation>DeepL가 텍스트 %2$@개에 대해 번역 %1$@개를 반환했습니다</translation>
        </message>
        <message>
            <source>No dictionary entries available</source>
            <translation>사용할 수 있는 사전 항목이 없습니다</translation>
        </message>
        <message>
            <source>Dictionary</source>
            <translation>사전</translation>
        </message>
        <message>
            <source>System dictionary</source>
            <translation>시스템 사전</translation>
        </message>
        <message>
            <source>The content returned by the dictionary cannot be parsed</source>
            <translation>사전이 반환한 내용을 해석할 수 없습니다</translation>
        </message>
        <message>
            <source>Dictionary JSON encoding is invalid</source>
            <translation>사전 JSON 인코딩이 올바르지 않습니다</translation>
        </message>
        <message>
            <source>Definition</source>
            <translation>정의</translation>
        </message>
        <message>
            <source>Dictionary entry lacks a valid meaning</source>
            <translation>사전 항목에 유효한 뜻이 없습니다</translation>
        </message>
        <message>
            <source>AI dictionary</source>
            <translation>AI 사전</translation>
        </message>
    </context>
</TS>
