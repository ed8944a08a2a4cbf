<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Fast</source>
            <translation>빠름</translation>
        </message>
        <message>
            <source>Accurate</source>
            <translation>정확</translation>
        </message>
        <message>
            <source>Low-latency routing ideal for word selection, hover lookup, and live bilingual web pages.</source>
            <translation>지연 시간이 짧은 라우팅으로, 단어 선택, 마우스 오버 검색, 실시간 이중 언어 웹 페이지에 적합합니다.</translation>
        </message>
        <message>
            <source>Higher-accuracy and multimodal routing ideal for documents, polishing, and screenshots.</source>
            <translation>더 정확한 멀티모달 라우팅으로, 문서, 문장 다듬기, 스크린샷에 적합합니다.</translation>
        </message>
        <message>
            <source>Veltora Cloud (Zero Setup)</source>
            <translation>Veltora Cloud(설정 불필요)</translation>
        </message>
        <message>
            <source>Custom Model (BYOK)</source>
            <translation>사용자 지정 모델(BYOK)</translation>
        </message>
        <message>
            <source>Veltora Cloud</source>
            <translation>Veltora Cloud</translation>
        </message>
        <message>
            <source>Custom Model</source>
            <translation>사용자 지정 모델</translation>
        </message>
        <message>
            <source>Managed cloud translation with automatic model routing. No API key or endpoint setup required.</source>
            <translation>모델을 자동으로 선택하는 관리형 클라우드 번역입니다. API 키나 엔드포인트를 설정할 필요가 없습니다.</translation>
        </message>
        <message>
            <source>Connect your own OpenAI-compatible endpoint, DeepL, or local Ollama/LM Studio instance.</source>
            <translation>자신의 OpenAI 호환 엔드포인트, DeepL 또는 로컬 Ollama/LM Studio 인스턴스에 연결합니다.</translation>
        </message>
    </context>
</TS>
