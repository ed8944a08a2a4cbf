<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud account (sign in under "Settings → Account", or switch to Custom Model BYOK)</source>
            <translation>Veltora Cloud 계정("설정 → 계정"에서 로그인하거나 사용자 지정 모델 BYOK로 전환하세요)</translation>
        </message>
        <message>
            <source>LLM translation model (please go to "Settings → Translation backend" to fill in the Base URL, model name and API Key)</source>
            <translation>LLM 번역 모델("설정 → 번역 백엔드"에서 Base URL, 모델 이름, API Key를 입력하세요)</translation>
        </message>
        <message>
            <source>The content is already %1$@ and the original text is retained.</source>
            <translation>내용이 이미 %1$@이므로 원문을 유지했습니다.</translation>
        </message>
        <message>
            <source>The translation cache file cannot be read: %1$@</source>
            <translation>번역 캐시 파일을 읽을 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>The translation cache file is not in the expected format: %1$@</source>
            <translation>번역 캐시 파일 형식이 올바르지 않습니다: %1$@</translation>
        </message>
        <message>
            <source>The translation cache could not be saved: %1$@</source>
            <translation>번역 캐시를 저장하지 못했습니다: %1$@</translation>
        </message>
        <message>
            <source>The number of translations does not match and is not written to the cache.</source>
            <translation>번역 개수가 일치하지 않아 캐시에 기록하지 않았습니다.</translation>
        </message>
        <message>
            <source>The number of translations does not match the texts sent.</source>
            <translation>번역 개수가 보낸 텍스트 개수와 일치하지 않습니다.</translation>
        </message>
    </context>
</TS>
