<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>번역 서비스가 일부 문단을 누락했습니다. 다시 시도해 주세요. 원문은 번역문으로 간주되지 않았습니다.</translation>
        </message>
        <message>
            <source>LLM Base URL is illegal</source>
            <translation>LLM 기본 URL이 올바르지 않습니다</translation>
        </message>
        <message>
            <source>Veltora Cloud session expired or this Mac was removed. Open Settings → Account to sign in again.</source>
            <translation>Veltora Cloud 세션이 만료되었거나 이 기기가 제거되었습니다. 설정 → 계정을 열어 다시 로그인하세요.</translation>
        </message>
        <message>
            <source>Veltora Cloud quota exhausted or current plan has no cloud quota. Upgrade, redeem a code in Account, or switch to Custom Model (BYOK).</source>
            <translation>Veltora Cloud 사용량을 모두 소진했거나 현재 요금제에 클라우드 사용량이 없습니다. 업그레이드하거나 계정에서 코드를 사용하거나 사용자 지정 모델(BYOK)로 전환하세요.</translation>
        </message>
        <message>
            <source>Veltora Cloud access is suspended for this account. Open Settings → Account or switch to Custom Model (BYOK).</source>
            <translation>이 계정의 Veltora Cloud 접근이 정지되었습니다. 설정 → 계정을 열거나 사용자 지정 모델(BYOK)로 전환하세요.</translation>
        </message>
        <message>
            <source>The current model or interface does not support image understanding. You can change the model that supports vision and try again.
%1$@</source>
            <translation>현재 모델 또는 인터페이스가 이미지 이해를 지원하지 않습니다. 비전을 지원하는 모델로 바꾼 뒤 다시 시도하세요.
%1$@</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible)</source>
            <translation>LLM(OpenAI 호환)</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI enhancement needs to be turned off to use the configured model.</source>
            <translation>로컬 전용 모드가 켜져 있습니다. 구성된 모델을 사용하려면 AI 향상을 꺼야 합니다.</translation>
        </message>
        <message>
            <source>LLM model name</source>
            <translation>LLM 모델 이름</translation>
        </message>
        <message>
            <source>Block %1$@/%2$@</source>
            <translation>블록 %1$@/%2$@</translation>
        </message>
        <message>
            <source>Non-HTTP response</source>
            <translation>HTTP가 아닌 응답</translation>
        </message>
        <message>
            <source>The data couldn't be read because it isn't in the correct format.</source>
            <translation>데이터 형식이 올바르지 않아 읽을 수 없습니다.</translation>
        </message>
        <message>
            <source>The request timed out.</source>
            <translation>요청 시간이 초과되었습니다.</translation>
        </message>
        <message>
            <source>The translation service returned an answer that is not valid JSON.</source>
            <translation>번역 서비스가 올바른 JSON이 아닌 응답을 반환했습니다.</translation>
        </message>
    </context>
</TS>
